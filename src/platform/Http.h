#pragma once
// HTTP GET with completion on the main thread: requests go out at once, and their completions are
// delivered by Poll(), which the frame loop calls. A real client runs the transfer on a worker
// thread; the game never sees that thread.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantor {

struct HttpResponse {
  bool ok = false;      // a response arrived (any status)
  int status = 0;
  std::string body;
  std::string error;    // why no response arrived
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void Get(const std::string& url, std::function<void(const HttpResponse&)> done) = 0;
  // Delivers the completions that have arrived.
  virtual void Poll() = 0;
};

// Answers from a table of canned responses; unknown URLs fail as if the network were down.
class HeadlessHttpClient : public HttpClient {
 public:
  std::map<std::string, HttpResponse> responses;
  std::vector<std::string> requested;
  void Get(const std::string& url, std::function<void(const HttpResponse&)> done) override;
  void Poll() override;

 private:
  std::vector<std::pair<HttpResponse, std::function<void(const HttpResponse&)>>> pending_;
};

}  // namespace vantor
