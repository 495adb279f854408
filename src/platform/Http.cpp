/*
 * Get picks the reply at once but queues it; the callback runs only in a later Poll.
 */
#include "platform/Http.h"

namespace vantor {

void HeadlessHttpClient::Get(const std::string& url, std::function<void(const HttpResponse&)> done) {
  requested.push_back(url);
  auto it = responses.find(url);
  HttpResponse r = it != responses.end() ? it->second : HttpResponse{false, 0, "", "Could not resolve host"};
  pending_.emplace_back(std::move(r), std::move(done));
}

void HeadlessHttpClient::Poll() {
  // Moved out first, so a callback may call Get; that reply waits for the next Poll.
  auto ready = std::move(pending_);
  pending_.clear();
  for (auto& [response, done] : ready)
    if (done) done(response);
}

}  // namespace vantor
