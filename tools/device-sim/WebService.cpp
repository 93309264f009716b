/*
 * Serves the simulated device over HTTPS: the device web service, the device pages, and a
 * /control/ API that steers the DeviceModel, queues faults and reads a request log. Each web
 * service request is counted and recorded, then may be changed by the next queued fault for its
 * operation, either before Dispatch calls the model or on the answer it returns. Control POSTs
 * with verbs other than the built-in ones go to DeviceModel::Control, while a faults body or a
 * scenario queues faults. A process-wide counter, keyed through an SSL ex-data index, counts TLS
 * connections.
 */
#include "WebService.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

#include "DevicePages.h"

namespace sim {
namespace {

// Atomic because handshakes complete on the server's worker threads; the index stays -1 until the
// first WebService allocates it.
std::atomic<long> gHandshakes{0};
int gHandshakeIndex = -1;

// Counts each TLS connection once, when its first handshake completes.
void CountHandshake(const SSL* ssl, int where, int) {
    // The handshake-done event can fire again on renegotiation; the flag set below keeps a
    // connection from being counted twice.
    if (!(where & SSL_CB_HANDSHAKE_DONE)) return;
    auto* s = const_cast<SSL*>(ssl);
    if (SSL_get_ex_data(s, gHandshakeIndex)) return;
    // Any non-null pointer serves as the flag; it is never dereferenced.
    SSL_set_ex_data(s, gHandshakeIndex, reinterpret_cast<void*>(1));
    ++gHandshakes;
}

struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Params = std::map<std::string, std::string>;

// A missing key throws BadRequest, which HandleDevice turns into code -1 with this text.
const std::string& Need(const Params& p, const std::string& key) {
    auto it = p.find(key);
    if (it == p.end()) throw BadRequest("Falta el parámetro " + key);
    return it->second;
}

// The whole value must be a number: for "12x" stoi returns 12 with used 2, so it is refused;
// non-numeric or out-of-range text throws from stoi and is refused the same way.
int NeedInt(const Params& p, const std::string& key) {
    const std::string& v = Need(p, key);
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        if (used == v.size()) return n;
    } catch (const std::exception&) {
    }
    throw BadRequest("Parámetro " + key + " incorrecto");
}

Json Ok(Json data) {
    return {{"code", 1}, {"descError", ""}, {"data", std::move(data)}};
}
// The refusal text goes into both descError and data.
Json Fail(int code, const std::string& text) {
    return {{"code", code}, {"descError", text}, {"data", text}};
}

}  // namespace

// Also checked when a fault is queued, so a fault naming an unknown operation is refused at setup.
const std::vector<std::string> kOperations{"doTest",
                                           "startOperation",
                                           "acknowledgeOperationId",
                                           "askOperation",
                                           "askOperationExecuting",
                                           "finishOperation",
                                           "startBatch",
                                           "askBatch",
                                           "finishRunningBatch",
                                           "finishPosOperations",
                                           "getMainCurrency",
                                           "getPiecesCurrency",
                                           "askActualLevel",
                                           "haveLevels",
                                           "getUserList",
                                           "login",
                                           "getTavorixParams",
                                           "setTavorixParam",
                                           "getDiagnosis",
                                           "getAlerts",
                                           "askPendingOperations",
                                           "setOperationImported",
                                           "getPendingPrintReports",
                                           "markReportAsPrinted"};

namespace {

// Operations that need no credentials.
bool IsOpen(const std::string& op) {
    // These skip CheckCredentials in Dispatch; every other known operation needs name and
    // password, and a missing one is a BadRequest.
    return op == "getUserList" || op == "getDiagnosis" || op == "getAlerts" || op == "login";
}

// Changes the askOperation document held as text in "data".
void EditOperationDocument(Json& answer, const std::function<void(Json&)>& edit) {
    // Only text data is edited; refusals with other data and structured answers pass unchanged,
    // and text that isn't JSON is left as is, because parse without exceptions returns a discarded
    // value.
    if (!answer.contains("data") || !answer["data"].is_string()) return;
    Json doc = Json::parse(answer["data"].get<std::string>(), nullptr, false);
    if (doc.is_discarded()) return;
    edit(doc);
    // Serialized back to text so the answer keeps the shape clients read.
    answer["data"] = doc.dump();
}

}  // namespace

long TlsHandshakes() {
    return gHandshakes.load();
}

WebService::WebService(DeviceModel& model, const TlsIdentity& tls, bool legacyTls,
                       size_t requestLog)
    : model_(model), requestLogSize_(requestLog) {
    // One ex-data index per process, shared by every WebService.
    if (gHandshakeIndex < 0)
        gHandshakeIndex = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    // Returning false when the certificate or key is refused leaves the server invalid, so Bind
    // answers -1.
    server_ = std::make_unique<httplib::SSLServer>([&tls, legacyTls](SSL_CTX& ctx) {
        SSL_CTX_set_info_callback(&ctx, CountHandshake);
        // Legacy mode limits the server to TLS 1.0 and 1.1; security level 0, set on the context
        // and in the cipher string, keeps those versions' ciphers and keys from being refused.
        if (legacyTls) {
            SSL_CTX_set_security_level(&ctx, 0);
            SSL_CTX_set_min_proto_version(&ctx, TLS1_VERSION);
            SSL_CTX_set_max_proto_version(&ctx, TLS1_1_VERSION);
            SSL_CTX_set_cipher_list(&ctx, "DEFAULT:@SECLEVEL=0");
        }
        return SSL_CTX_use_certificate(&ctx, tls.cert) == 1 &&
               SSL_CTX_use_PrivateKey(&ctx, tls.key) == 1;
    });
    // Clients keep one connection for a whole run: never close it for being busy or idle a while.
    server_->set_keep_alive_max_count(1000000);
    server_->set_keep_alive_timeout(120);
    server_->set_tcp_nodelay(true);
    // Each request held or delayed by a fault occupies one of these 64 threads while it waits.
    server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    Routes();
}

WebService::~WebService() = default;

int WebService::Bind(const std::string& host, int port) {
    if (!server_->is_valid()) return -1;
    // Without SO_REUSEPORT: a port another server listens on is refused, not shared.
    server_->set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Port 0 lets the system choose a free port, whose number is returned; otherwise the requested
    // port is returned on success.
    if (port == 0) return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

void WebService::Listen() {
    server_->listen_after_bind();
}
void WebService::Stop() {
    // Released first so no worker thread stays blocked in WaitForRelease once the server stops.
    Release(true);
    server_->stop();
}

void WebService::WaitForRelease() {
    std::unique_lock lock(holdMutex_);
    // Each release lets one held request through; releases made while none waits are banked and
    // let later holds pass at once. After Stop every waiting and later hold returns.
    released_.wait(lock, [&] { return releases_ > 0 || stopping_; });
    if (releases_ > 0) --releases_;
}

void WebService::Release(bool stopping) {
    {
        std::lock_guard lock(holdMutex_);
        if (stopping) {
            stopping_ = true;
        } else {
            ++releases_;
        }
    }
    // All waiters wake; each re-checks under the lock, so only as many pass as there are banked
    // releases.
    released_.notify_all();
}

void WebService::AddFault(const std::string& operation, Fault fault) {
    std::lock_guard lock(mutex_);
    // Faults for one operation queue in order; the front one serves requests until its times run
    // out.
    faults_[operation].push_back(std::move(fault));
}

std::optional<Fault> WebService::TakeFault(const std::string& operation) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(operation);
    if (it == faults_.end() || it->second.empty()) return std::nullopt;
    // A copy is returned before the count drops, so the caller sees the fault as it was.
    Fault f = it->second.front();
    // Example: times 2 serves two requests and is then removed; times 0 or less is never counted
    // down, so it stays at the front for every later request until faults are cleared.
    if (it->second.front().times > 0 && --it->second.front().times == 0) it->second.pop_front();
    return f;
}

void WebService::Record(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    // A log size of 0 keeps nothing; otherwise the oldest entries are dropped so at most
    // requestLogSize_ remain.
    if (requestLogSize_ == 0) return;
    while (requests_.size() >= requestLogSize_) requests_.pop_front();
    requests_.push_back(std::move(request));
}

namespace {

// Like many web servers, short answers go uncompressed even when the client offers to take
// compressed ones: the HTTP layer compresses "application/json" only, and setting up a
// compressor for a few bytes costs the machine more than it saves. Longer answers (levels,
// lists of operations) are compressed, so clients still have to unpack them.
constexpr size_t kCompressFrom = 512;

// Example: a 40-byte answer goes out with the charset suffix, a 600-byte one as plain
// application/json, the only type the HTTP layer compresses.
const char* JsonType(const std::string& body) {
    return body.size() < kCompressFrom ? "application/json; charset=utf-8" : "application/json";
}

}  // namespace

void WebService::Routes() {
    server_->Get(
        "/Tavorix3WS/index.php", [this](const httplib::Request& req, httplib::Response& res) {
            Params params;
            // When a key is repeated in the query, the last value wins.
            for (const auto& [k, v] : req.params) params[k] = v;
            std::string operation = params.count("operation") ? params["operation"] : "";
            // Removed so neither the log nor Dispatch sees operation as a parameter.
            params.erase("operation");
            // Counted before any fault, so faulted requests count too.
            ++requestCount_;
            Record({operation, params});
            Answer a = HandleDevice(operation, params);
            res.status = a.status;
            // The provider fails on its first call, so the connection ends after the status line
            // and headers.
            if (a.closeConnection) {
                // Headers go out, then the connection is dropped before the body.
                res.set_content_provider(64, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            }
            res.set_content(a.body, JsonType(a.body));
        });
    auto page = [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kDevicePage, "text/html; charset=utf-8");
    };
    server_->Get("/Tavorix3Web/", page);
    server_->Get("/Tavorix3Web/index.html", page);
    server_->Get("/", page);
    server_->Get("/Tavorix3Web/exits.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kExitsPage, "text/html; charset=utf-8");
    });
    server_->Get("/Tavorix3Web/redirect", [](const httplib::Request& req, httplib::Response& res) {
        // Any to value, empty included, is passed on as the redirect's target.
        res.set_redirect(req.get_param_value("to"));
    });
    auto control = [this](const httplib::Request& req, httplib::Response& res) {
        std::string out;
        int status = 200;
        // matches[1] is the verb captured by the route's pattern: lowercase letters and hyphens
        // only.
        HandleControl(req.matches[1], req.method, req.body, out, status);
        res.status = status;
        res.set_content(out, "application/json");
    };
    // The HTTP layer refuses a POST without a length before any route sees it; a control call
    // with no body (curl -X POST .../control/reset) is taken here as {}.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const std::string prefix = "/control/";
        // Only a POST under /control/ that carries neither a length nor a chunked body is handled
        // here; everything else goes on to normal routing.
        if (req.method != "POST" || req.path.rfind(prefix, 0) != 0 ||
            req.has_header("Content-Length") || req.has_header("Transfer-Encoding"))
            return httplib::Server::HandlerResponse::Unhandled;
        std::string out;
        int status = 200;
        // The empty body is read as {} by HandleControl's blank check.
        HandleControl(req.path.substr(prefix.size()), req.method, "", out, status);
        res.status = status;
        res.set_content(out, "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    server_->Get(R"(/control/([a-z\-]+))", control);
    server_->Post(R"(/control/([a-z\-]+))", control);
    server_->Delete(R"(/control/([a-z\-]+))", control);
}

WebService::Answer WebService::HandleDevice(const std::string& operation, const Params& params) {
    // The fault is taken before anything runs: delay and hold wait and then answer normally, while
    // http500, empty, invalidJson, close and code answer at once and leave the model untouched.
    auto fault = TakeFault(operation);
    const std::string kind = fault ? fault->kind : "";
    if (kind == "delay") std::this_thread::sleep_for(std::chrono::milliseconds(fault->ms));
    if (kind == "hold") WaitForRelease();
    if (kind == "http500") return {500, R"({"code":-1,"data":"Internal Server Error"})", false};
    if (kind == "empty") return {200, "", false};
    if (kind == "invalidJson") return {200, R"({"code":1,"data":)", false};
    if (kind == "close") return {200, "", true};
    // A refusal leaves the machine as it was.
    if (kind == "code") return {200, Fail(fault->code, fault->data).dump(), false};

    // Records whether Dispatch's data is text, so wrongType can swap it for the other kind.
    bool textData = false;
    Json answer;
    try {
        answer = Dispatch(operation, params, textData);
    } catch (const BadRequest& e) {
        answer = Fail(-1, e.what());
    } catch (const std::exception& e) {
        answer = Fail(-1, std::string("Error interno: ") + e.what());
    }
    if (kind == "wrongType")
        answer["data"] = textData ? Json{{"unexpected", "object"}} : Json("unexpected text");
    // The machine did what was asked, but its answer says something else or comes late.
    if (kind == "otherData") answer["data"] = fault->data;
    // Sleeps after the model has acted, so the change is made but its answer comes late.
    if (kind == "late") std::this_thread::sleep_for(std::chrono::milliseconds(fault->ms));
    // This and the two edits below only change answers whose data is a JSON document held as text,
    // as askOperation's is.
    if (kind == "roundNull")
        EditOperationDocument(answer, [](Json& d) { d["operation"]["roundValue"] = nullptr; });
    if (kind == "stateI")
        EditOperationDocument(answer, [](Json& d) { d["operation"]["state"] = "I"; });
    if (kind == "billState11") {
        EditOperationDocument(answer, [](Json& d) {
            for (auto& dev : d["devices"])
                if (dev["type"] == 3) dev["state"] = 11;
        });
    }
    return {200, answer.dump(), false};
}

Json WebService::Dispatch(const std::string& op, const Params& p, bool& textData) {
    if (op.empty()) throw BadRequest("Falta el parámetro operation");
    // Unknown names are refused before credentials are checked, so they are reported even without
    // a name and password.
    if (std::find(kOperations.begin(), kOperations.end(), op) == kOperations.end())
        return Fail(-1, "Operación desconocida: " + op);
    // Credentials come before NoteTerminal, so a refused request leaves the noted terminal as it
    // was.
    if (!IsOpen(op)) {
        if (auto refusal = model_.CheckCredentials(Need(p, "name"), Need(p, "password")))
            return Fail(refusal->code, refusal->text);
    }
    // When both are given, terminal is noted last and wins.
    for (const char* terminal : {"posid", "terminal"})
        if (p.count(terminal)) model_.NoteTerminal(p.at(terminal));
    // The answers below carry text data, ids included, sent as strings such as "105".
    textData = true;
    auto idOrRefusal = [](const std::variant<int, Refusal>& r) {
        if (auto* id = std::get_if<int>(&r)) return Ok(std::to_string(*id));
        const auto& f = std::get<Refusal>(r);
        return Fail(f.code, f.text);
    };
    auto confirm = [](const std::optional<Refusal>& r) {
        return r ? Fail(r->code, r->text) : Ok("OK");
    };
    if (op == "doTest") return Ok("OK");
    if (op == "startOperation")
        return idOrRefusal(model_.StartOperation(Need(p, "name"), NeedInt(p, "type"),
                                                 Need(p, "parameters"), Need(p, "posid")));
    if (op == "acknowledgeOperationId")
        return confirm(model_.Acknowledge(NeedInt(p, "operationId")));
    if (op == "askOperation") return Ok(model_.AskOperation(NeedInt(p, "operationId")));
    if (op == "askOperationExecuting") {
        auto doc = model_.OperationExecuting();
        return doc ? Ok(*doc) : Fail(-1, "No hay ninguna operación en ejecución");
    }
    if (op == "finishOperation") {
        // An exact text match: "03" is refused.
        if (Need(p, "type") != "3") throw BadRequest("Parámetro type incorrecto");
        return confirm(model_.FinishOperation(NeedInt(p, "operationId")));
    }
    if (op == "startBatch") return idOrRefusal(model_.StartBatch(Need(p, "name")));
    if (op == "askBatch") {
        auto doc = model_.AskBatch(NeedInt(p, "batchid"));
        return doc ? Ok(*doc) : Fail(-1, "Lote no encontrado");
    }
    if (op == "finishRunningBatch")
        return model_.FinishRunningBatch() ? Ok("OK") : Fail(-1, "No hay ningún lote en curso");
    if (op == "finishPosOperations")
        return model_.FinishPosOperations(Need(p, "posid"))
                   ? Ok("OK")
                   : Fail(-1, "No hay operaciones del terminal");
    if (op == "askActualLevel") return Ok(model_.ActualLevels());
    if (op == "haveLevels") {
        // posid must be present, but its value is not used.
        Need(p, "posid");
        return Ok(model_.HaveLevels(Need(p, "levels")) ? "1" : "0");
    }
    if (op == "setOperationImported")
        return model_.SetImported(NeedInt(p, "operationId")) ? Ok("OK")
                                                             : Fail(-1, "Operación no encontrada");
    if (op == "setTavorixParam") {
        if (Need(p, "param") != "disablePayRounding") throw BadRequest("Parámetro desconocido");
        model_.SetPayRoundingDisabled(NeedInt(p, "value") != 0);
        return Ok("OK");
    }
    if (op == "askPendingOperations") {
        const std::string& manual = Need(p, "importManualOperations");
        if (manual != "true" && manual != "false")
            throw BadRequest("Parámetro importManualOperations incorrecto");
        return Ok(model_.PendingOperations(Need(p, "terminal"), manual == "true").dump());
    }
    if (op == "markReportAsPrinted")
        return model_.MarkReportPrinted(NeedInt(p, "reportid")) ? Ok("OK")
                                                                : Fail(-1, "Informe no encontrado");
    textData = false;  // the rest answer with structured "data"
    if (op == "getMainCurrency") return Ok(model_.MainCurrency());
    if (op == "getPiecesCurrency") {
        // Only EUR is known; any other currency is a refusal, not a BadRequest.
        if (Need(p, "currencyId") != "EUR") return Fail(-1, "Moneda desconocida");
        return Ok(model_.PiecesCurrency(NeedInt(p, "includeLevels") == 1));
    }
    if (op == "getUserList") return Ok(model_.UserList());
    if (op == "login") {
        auto user = model_.Login(Need(p, "name"), Need(p, "password"));
        return user ? Ok(*user) : Fail(-1, "Usuario o contraseña incorrectos");
    }
    if (op == "getTavorixParams") return Ok(model_.Params());
    if (op == "getDiagnosis") return Ok(model_.Diagnosis());
    if (op == "getAlerts") return Ok(model_.Alerts());
    if (op == "getPendingPrintReports") {
        // 1 includes the device's own reports; any other integer leaves them out.
        int all = NeedInt(p, "gettavorixreports");
        return Ok(model_.PendingReports(Need(p, "posid"), all == 1));
    }
    // Reached only by a name in kOperations that has no branch above; HandleDevice answers it with
    // code -1 and an internal-error text.
    throw std::logic_error("operation without a handler: " + op);
}

void WebService::HandleControl(const std::string& verb, const std::string& method,
                               const std::string& body, std::string& out, int& status) {
    try {
        if (verb == "state" && method == "GET") {
            out = model_.State().dump();
        } else if (verb == "requests" && method == "GET") {
            std::lock_guard lock(mutex_);
            Json list = Json::array();
            for (const auto& r : requests_)
                list.push_back({{"operation", r.operation}, {"params", r.params}});
            out = list.dump();
        } else if (verb == "requests" && method == "DELETE") {
            std::lock_guard lock(mutex_);
            requests_.clear();
            out = "{}";
        } else if (verb == "stats" && method == "GET") {
            out = Json{{"tls_handshakes", TlsHandshakes()}, {"requests", requestCount_.load()}}
                      .dump();
        } else if (verb == "reset" && method == "POST") {
            // The model is reset before faults and log are cleared; requestCount_ is kept, so
            // stats keep counting across resets.
            model_.Reset();
            std::lock_guard lock(mutex_);
            faults_.clear();
            requests_.clear();
            out = "{}";
        } else if (verb == "release" && method == "POST") {
            Release(false);
            out = "{}";
        } else if (verb == "faults" && method == "DELETE") {
            std::lock_guard lock(mutex_);
            faults_.clear();
            out = "{}";
        } else if (method == "POST") {
            bool blank = body.find_first_not_of(" \t\r\n") == std::string::npos;
            Json j = blank ? Json::object() : Json::parse(body);
            if (verb == "faults") {
                // A single fault object is wrapped in an array, so one fault and a list are both
                // accepted.
                ApplyScenario(Json{{"faults", j.is_array() ? j : Json::array({j})}});
            } else {
                model_.Control(verb, j);
            }
            out = "{}";
        } else {
            status = 404;
            out = Json{{"error", "unknown control " + method + " " + verb}}.dump();
        }
    } catch (const std::exception& e) {
        // Bad JSON, an unknown verb in DeviceModel::Control or a bad scenario all end here as 400
        // with the exception text.
        status = 400;
        out = Json{{"error", e.what()}}.dump();
    }
}

void WebService::ApplyScenario(const Json& scenario) {
    if (!scenario.is_object()) throw std::invalid_argument("a scenario is a JSON object");
    // nlohmann::json objects iterate in key order, so customers run before faults and mode
    // whatever the input's order; an exception partway leaves earlier keys and faults applied.
    for (const auto& [key, value] : scenario.items()) {
        if (key == "faults") {
            for (const auto& f : value) {
                static const std::vector<std::string> kinds{
                    "http500",     "empty", "invalidJson", "wrongType", "code",
                    "delay",       "hold",  "close",       "roundNull", "stateI",
                    "billState11", "late",  "otherData"};
                // Missing fields default to times 1, code 0, empty data and 0 ms; a missing kind
                // or operation throws from at().
                Fault fault{f.at("kind").get<std::string>(), f.value("times", 1),
                            f.value("code", 0), f.value("data", ""), f.value("ms", 0)};
                if (std::find(kinds.begin(), kinds.end(), fault.kind) == kinds.end())
                    throw std::invalid_argument("unknown fault \"" + fault.kind + "\"");
                auto operation = f.at("operation").get<std::string>();
                if (std::find(kOperations.begin(), kOperations.end(), operation) ==
                    kOperations.end())
                    throw std::invalid_argument("unknown operation \"" + operation +
                                                "\"; known: " + Json(kOperations).dump());
                AddFault(operation, fault);
            }
        } else if (key == "customers") {
            // Each entry goes to the model on its own, so customers are queued in list order.
            for (const auto& c : value) model_.Control("customer", c);
        } else if (key == "mode") {
            model_.Control("mode", Json{{"mode", value}});
        } else {
            // Any other key is used as a control verb with its value as the body.
            model_.Control(key, value);
        }
    }
}

}  // namespace sim
