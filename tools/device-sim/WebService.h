#pragma once
// The simulator's HTTPS face: the device web service under /Tavorix3WS/index.php, the device
// pages under /Tavorix3Web/, and the control API under /control/ for tests and demos.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceModel.h"
#include "SimTls.h"

namespace httplib {
class SSLServer;
}

namespace sim {

// A fault injected into the answers of one operation.
struct Fault {
    std::string kind;  // http500, empty, invalidJson, wrongType, code, delay, hold, close,
                       // roundNull, stateI, billState11, late (done, then answered after ms),
                       // otherData (done, then answered with data as its data)
    int times = 1;     // answers it applies to; -1 for all
    int code = 0;      // for "code"
    std::string data;  // for "code" and "otherData"
    int ms = 0;        // for "delay" and "late"
};

struct RecordedRequest {
    std::string operation;
    std::map<std::string, std::string> params;
};

// The 24 operations of the device web service.
extern const std::vector<std::string> kOperations;

class WebService {
  public:
    static constexpr size_t kDefaultRequestLog = 10000;

    // `legacyTls` makes the server speak only TLS 1.0 and 1.1, as old machines do. The last
    // `requestLog` web-service requests are kept for GET /control/requests.
    WebService(DeviceModel& model, const TlsIdentity& tls, bool legacyTls = false,
               size_t requestLog = kDefaultRequestLog);
    ~WebService();

    // Binds to host:port (0 picks a free port); returns the port or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop.
    void Listen();
    void Stop();

    void AddFault(const std::string& operation, Fault fault);
    // Applies a scenario document: {"mode":..., "faults":[...], and any control verb as a key}.
    void ApplyScenario(const Json& scenario);

  private:
    struct Answer {
        int status = 200;
        std::string body;
        bool closeConnection = false;
    };
    void Routes();
    void Record(RecordedRequest request);
    Answer HandleDevice(const std::string& operation,
                        const std::map<std::string, std::string>& params);
    Json Dispatch(const std::string& operation, const std::map<std::string, std::string>& params,
                  bool& textData);
    std::optional<Fault> TakeFault(const std::string& operation);
    // A held answer waits here for a "release" control call (one each, made before or after it
    // was held) or for the server to stop.
    void WaitForRelease();
    void Release(bool stopping);
    void HandleControl(const std::string& verb, const std::string& method, const std::string& body,
                       std::string& out, int& status);

    DeviceModel& model_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::mutex mutex_;
    std::map<std::string, std::deque<Fault>> faults_;
    size_t requestLogSize_;
    std::deque<RecordedRequest> requests_;
    std::atomic<long> requestCount_{0};
    std::mutex holdMutex_;
    std::condition_variable released_;
    uint64_t releases_ = 0;  // guarded by holdMutex_: releases not yet used by a held answer
    bool stopping_ = false;  // guarded by holdMutex_
};

// TLS handshakes completed since start (each connection counts once).
long TlsHandshakes();

}  // namespace sim
