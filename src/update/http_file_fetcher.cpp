#include "update/http_file_fetcher.h"

#include <memory>
#include <utility>

namespace launcher {

// Creates the target, which must not exist yet, when the response begins, as the file is opened
// before the status is judged; everything after that decides only whether the body was stored
// whole.
class HttpFileFetcher::FileSink : public platform::HttpBodySink {
 public:
  FileSink(platform::FileSystem& files, const std::string& target, uint64_t max_bytes)
      : files_(files), target_(target), max_bytes_(max_bytes) {}

  bool Begin(int status) override {
    output_ = files_.CreateNew(target_);
    if (output_ == nullptr) return false;
    created_ = true;
    return status >= 200 && status <= 299;
  }

  bool Write(std::span<const uint8_t> bytes) override {
    if (output_ == nullptr || bytes.size() > max_bytes_ - written_) return false;
    written_ += bytes.size();
    return output_->Write(bytes);
  }

  // Closes the file; true when every byte reached it.
  bool Finish() {
    if (output_ == nullptr) return false;
    const bool closed = output_->Close();
    output_.reset();
    return closed;
  }

  bool created() const { return created_; }

 private:
  platform::FileSystem& files_;
  const std::string& target_;
  uint64_t max_bytes_;
  uint64_t written_ = 0;
  bool created_ = false;
  std::unique_ptr<platform::OutputFile> output_;
};

HttpFileFetcher::HttpFileFetcher(const platform::Services& services, std::string url,
                                 std::string target, uint64_t max_bytes,
                                 platform::HttpDeadline deadline)
    : services_(services),
      url_(std::move(url)),
      target_(std::move(target)),
      max_bytes_(max_bytes),
      deadline_(deadline) {}

bool HttpFileFetcher::Fetch() {
  if (done_) return true;
  if (url_.empty() || target_.empty()) return false;
  FileSink sink(services_.files, target_, max_bytes_);
  const platform::HttpResult result = services_.http.Get({url_, true, deadline_}, sink);
  const bool completed = result.outcome == platform::HttpResult::Outcome::kCompleted;
  // Finish runs in every case, so the file is closed before it may be removed.
  const bool stored = sink.Finish() && completed;
  if (!stored) {
    if (sink.created()) services_.files.Remove(target_);
    return false;
  }
  done_ = true;
  return true;
}

}  // namespace launcher
