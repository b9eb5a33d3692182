// Writes the seed corpus of every fuzz target from small real files: the demo skin, packed
// behind PE32 and PE32+ stubs; its cg.txt as UTF-8 and as GBK; the platform's replies; version
// files; pictures as the encoders write them.
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/archive_fixture.h"
#include "support/executable_fixture.h"
#include "support/packed_client.h"
#include "support/rgba_png.h"

namespace fs = std::filesystem;
using launcher::testing::ZipSource;

namespace {

// Binary mode keeps CRLF and picture bytes as they are. A file that cannot be opened gives an
// empty vector, not an error.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteSeed(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  // An ofstream does not create missing folders, so this comes first. A seed of the same name is
  // overwritten, so the tool can run again over its own output.
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void WriteSeed(const fs::path& folder, const std::string& name, const std::string& text) {
  WriteSeed(folder, name, std::vector<uint8_t>(text.begin(), text.end()));
}

// GBK takes at most two bytes a character, so twice the input plus 16 is always room enough. iconv
// lowers to_left by what it writes, and the unused tail is cut off: a three-byte character gets a
// buffer of 22, leaves 20 and returns 2 bytes.
std::vector<uint8_t> Utf8ToGbk(const std::vector<uint8_t>& utf8) {
  const iconv_t converter = iconv_open("GBK", "UTF-8");
  std::vector<char> in(utf8.begin(), utf8.end());
  std::vector<char> out(utf8.size() * 2 + 16);
  char* from = in.data();
  char* to = out.data();
  size_t from_left = in.size();
  size_t to_left = out.size();
  iconv(converter, &from, &from_left, &to, &to_left);
  iconv_close(converter);
  return {out.begin(), out.end() - static_cast<std::ptrdiff_t>(to_left)};
}

// The demo skin's entries, the folder's own order.
std::vector<ZipSource> DemoSkin() {
  std::vector<ZipSource> entries;
  for (const auto& file : fs::directory_iterator(fs::path(DEMO_SKIN_DIR) / "config")) {
    // Entry names are relative with a forward slash, the form in which the client asks for them,
    // such as config/cg.txt.
    entries.push_back({"config/" + file.path().filename().string(), ReadFile(file.path())});
  }
  return entries;
}

// The stub of a 64-bit client: the archive follows its last section just the same.
std::vector<uint8_t> Pe32PlusWith(const std::vector<uint8_t>& archive) {
  // The one section ends at 0x200 + 0x100 = 0x300, which is also the file size, so the archive
  // appended below starts right at the section's end.
  std::vector<uint8_t> executable =
      launcher::testing::PeImage({.magic = 0x20B,
                                  .optional_header_size = 240,
                                  .nt_headers = 0x40,
                                  .sections = {{.raw_pointer = 0x200, .raw_size = 0x100}},
                                  .file_size = 0x300});
  executable.insert(executable.end(), archive.begin(), archive.end());
  return executable;
}

void PackageSeeds(const fs::path& folder, const std::vector<uint8_t>& cg) {
  // Stored rather than deflated below, so the sheet's PNG bytes stand in the seed as they are and
  // a mutation reaches them directly.
  const std::vector<uint8_t> sheet = launcher::testing::SolidPng(16, 16, 0x336699FF);
  const std::vector<ZipSource> small = {
      {"config/cg.txt", cg},
      {"config/main1.png", launcher::testing::SolidPng(4, 3, 0x80C86432)},
      {"config/style.png", sheet, launcher::ZipMethod::kStored},
      {"config/logo.png", launcher::testing::BlankPng(8, 2)}};
  WriteSeed(folder, "pe32-small", launcher::testing::PackedClient(small));
  WriteSeed(folder, "pe32plus-small", Pe32PlusWith(launcher::testing::MakeZip(small)));
  WriteSeed(folder, "pe32-demo", launcher::testing::PackedClient(DemoSkin()));
  WriteSeed(folder, "pe32-empty", launcher::testing::ExecutableStub());
}

void CgTextSeeds(const fs::path& folder, const std::vector<uint8_t>& cg) {
  WriteSeed(folder, "demo-utf8", cg);
  WriteSeed(folder, "demo-gbk", Utf8ToGbk(cg));
  WriteSeed(folder, "minimal", "[global]\nlinkCount=1\n");
  // The counts promise two links and two pictures, but only the first of each has a section. The
  // title's bytes are not valid UTF-8, so this text has to be read as GBK.
  WriteSeed(folder, "sections",
            "[global]\r\nlinkCount=2\r\npicCount=2\r\nbuttonCount=1\r\n[link1]\r\nurl=http://a/\r\n"
            "x=1\r\n[gamePic1]\r\nx=0\r\ny=0\r\nwidth=4\r\nheight=4\r\ninterval=1\r\n"
            "[gamebutton1]\r\nimage=1\r\ntitle=\xb9\xd8\xb1\xd5\r\n");
}

void ReplySeeds(const fs::path& folder) {
  WriteSeed(folder, "user-name", R"({"errno":"0","data":{"user_name":"逍遥剑客"}})");
  WriteSeed(folder, "server-name", R"({"errno":"1","servername":"\u9752\u9f99\u4e00\u533a"})");
  WriteSeed(folder, "chat", "// chat\n{\"errno\":\"0\",\"data\":{\"gsurl\":\"http://a/gm\"}}");
  WriteSeed(folder, "nested", "[[[[{\"a\":[1,2.5e3,true,null,\"x\"]}]]]]");
  WriteSeed(folder, "game-address", "http://127.0.0.1/game/play?user=demo&skey=42&t=1");
}

void VersionFileSeeds(const fs::path& folder) {
  WriteSeed(folder, "crlf", "1.2\r\n");
  WriteSeed(folder, "plain", "99.0");
  // An empty part between two dots, and a second line after the version.
  WriteSeed(folder, "dots", "1..2.3\nrest\n");
  // The parts are 2^32 and 2^64, each one more than an unsigned integer of 32 or 64 bits can hold.
  WriteSeed(folder, "huge-number", "4294967296.18446744073709551616");
}

void PngSeeds(const fs::path& folder) {
  WriteSeed(folder, "rgba",
            launcher::testing::RgbaPng(
                3, 2, {0x80FF0000, 0x00000000, 0xFF00FF00, 0x40FFFFFF, 0xFF0A141E, 0x12345678}));
  WriteSeed(folder, "grey-1bit", launcher::testing::BlankPng(9, 3));
  // Puts a text chunk between the header and the pixel data. The header made here replaces the one
  // cut from the solid picture, so both must describe the same 2 x 1 picture.
  std::vector<uint8_t> with_text = launcher::testing::PngHeader(2, 1, 8, 6);
  launcher::testing::AppendPngChunk(with_text, "tEXt", std::vector<uint8_t>{'k', 0, 'v'});
  const std::vector<uint8_t> pixels = launcher::testing::SolidPng(2, 1, 0xFFFFFFFF);
  // The 8-byte PNG signature plus the header chunk: 4 bytes of length, 4 of type, 13 of data and 4
  // of checksum make 25, together 33.
  constexpr size_t kSignatureAndHeader = 33;
  with_text.insert(with_text.end(), pixels.begin() + kSignatureAndHeader, pixels.end());
  WriteSeed(folder, "rgba-with-text", with_text);
}

// The relay's messages as the demo's game page makes them, and page call texts alone.
void BridgeMessageSeeds(const fs::path& folder) {
  // The call is JSON text inside a JSON string, so it is parsed twice; the raw literal keeps the
  // backslashes that the inner quotes need.
  WriteSeed(folder, "title",
            R"({"kind":"call","main":true,"url":"http://127.0.0.1:8765/game/play",)"
            R"("call":"{\"name\":\"JsCallClient\",\"args\":[\"6\",\"青龙一区\",7]}"})");
  WriteSeed(folder, "frame-load",
            R"({"kind":"load","main":false,"url":"http://127.0.0.1:8765/game/frame.html"})");
  // This seed and the next have no kind or url: they are call texts, which the fuzzer also wraps
  // in a relay message of its own. The number -2.5e9 lies below the range of a 32-bit int.
  WriteSeed(folder, "gs-name", R"({"name":"getGsName","args":["客服小美",null,-2.5e9]})");
  WriteSeed(folder, "nested", R"({"name":"JsCallClient","args":["5",[[[{"a":[1]}]]]]})");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path out = argv[1];
  // Read once, as both the package seeds and the settings text seeds are built from it.
  const std::vector<uint8_t> cg = ReadFile(fs::path(DEMO_SKIN_DIR) / "config" / "cg.txt");
  PackageSeeds(out / "package_fuzzer", cg);
  CgTextSeeds(out / "cg_text_fuzzer", cg);
  ReplySeeds(out / "reply_fuzzer");
  VersionFileSeeds(out / "version_file_fuzzer");
  PngSeeds(out / "png_fuzzer");
  BridgeMessageSeeds(out / "bridge_message_fuzzer");
  return 0;
}
