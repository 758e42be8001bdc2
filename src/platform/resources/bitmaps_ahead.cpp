#include "platform/resources/bitmaps_ahead.h"

#include <future>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gdi/image_files.h"
#include "platform/resources/embedded.h"

namespace resources {
namespace {

// A bitmap file this large decodes into a window-sized buffer: milliseconds
// of the first frame's way. The small ones decode in no time where they are
// asked for.
constexpr std::size_t kLargeFile = 64 * 1024;

struct Ahead {
  std::map<UINT, std::future<gdi::DecodedBmp>> decoded;
};

// Never destroyed: the thread may still be decoding at the process's exit.
Ahead* TheAhead = nullptr;

}  // namespace

void DecodeLargeBitmapsAhead() {
  if (TheAhead) return;
  TheAhead = new Ahead;
  std::vector<std::pair<std::span<const unsigned char>, std::promise<gdi::DecodedBmp>>> work;
  for (const EmbeddedFile& f : EmbeddedFiles()) {
    if (f.kind != EmbeddedKind::Bitmap || static_cast<std::size_t>(f.end - f.begin) < kLargeFile) continue;
    std::promise<gdi::DecodedBmp> promise;
    TheAhead->decoded.emplace(f.id, promise.get_future());
    work.emplace_back(std::span<const unsigned char>(f.begin, f.end), std::move(promise));
  }
  if (work.empty()) return;
  // In the resources' order, which is the order a dialog takes them in.
  std::thread([work = std::move(work)]() mutable {
    for (auto& [file, promise] : work) promise.set_value(gdi::DecodeBmpFile(file));
  }).detach();
}

HBITMAP TakeBitmapDecodedAhead(UINT id) {
  if (!TheAhead) return nullptr;
  auto it = TheAhead->decoded.find(id);
  if (it == TheAhead->decoded.end()) return nullptr;
  gdi::DecodedBmp decoded = it->second.get();
  TheAhead->decoded.erase(it);
  return gdi::BitmapFromDecodedBmp(std::move(decoded));
}

}  // namespace resources
