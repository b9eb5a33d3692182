/*
 * Sends calls and events into the script of the game's page, once FollowDocument has attached the
 * view that shows it.
 */
#include "browser/web_page.h"

namespace launcher {

std::vector<std::string> SplitScriptArguments(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // For "a," the last round starts at 2, the text's size, finds an empty piece and ends the loop.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string_view::npos ? text.size() : comma;
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

bool CWebPage::FollowDocument(const CWebBrowserEx& host, std::string_view url, bool main_frame) {
  const bool game_document = host.IsGameDocument(url);
  // A game document in a frame leaves document_ alone but still returns true.
  if (main_frame) AttachDocument(game_document ? host.GetView() : nullptr);
  return game_document;
}

bool CWebPage::CallScriptFunction(const std::string& function, std::string_view arguments) {
  if (document_ == nullptr) return false;
  const std::vector<std::string> pieces = SplitScriptArguments(arguments);
  if (pieces.size() > kMaxScriptArguments) return false;
  document_->CallPageFunction(function, pieces);
  return true;
}

bool CWebPage::SendPageEvent(int32_t kind, std::initializer_list<int32_t> values) {
  std::string text = std::to_string(kind);
  // Kind 2 with 10, 20 and 0 gives "2,10,20,0"; the kind takes one of the eight places.
  for (const int32_t value : values) text += "," + std::to_string(value);
  return CallScriptFunction("clientCallJs", text);
}

}  // namespace launcher
