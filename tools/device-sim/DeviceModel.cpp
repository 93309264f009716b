#include "DeviceModel.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace sim {
namespace {

constexpr int kTypeLoad = 1, kTypeUnload = 2, kTypePay = 3, kTypeSell = 4, kTypeTransfer = 8,
              kTypeWithdrawBills = 10, kTypeWithdrawCoins = 11, kTypeCharge = 16,
              kTypeChargeByAmount = 17, kTypeChangeManual = 18, kTypeChangeAutomatic = 19;

const std::vector<int> kKnownTypes{kTypeLoad,          kTypeUnload,         kTypePay,
                                   kTypeSell,          kTypeTransfer,       kTypeWithdrawBills,
                                   kTypeWithdrawCoins, kTypeCharge,         kTypeChargeByAmount,
                                   kTypeChangeManual,  kTypeChangeAutomatic};

constexpr int kDemoDelayMs = 3000;
constexpr int kDefaultInsert = 1000;

std::vector<Piece> InitialPieces() {
    std::vector<Piece> p;
    for (int v : {1, 2, 5, 10, 20, 50, 100, 200}) p.push_back({v, false, 50, 0, 40});
    for (int v : {500, 1000, 2000, 5000}) p.push_back({v, true, 20, 5, 10});
    for (int v : {10000, 20000}) p.push_back({v, true, 0, 2, 0});
    return p;
}

std::vector<User> InitialUsers() {
    return {{1, "admin", "admin", std::string(40, '1')},
            {2, "cajero", "cajero", "0001000000000000000000000000000000000000"}};
}

bool TakesMoneyIn(int type) {
    return type == kTypeSell || type == kTypeChargeByAmount || type == kTypeCharge ||
           type == kTypeLoad || type == kTypeChangeManual || type == kTypeChangeAutomatic;
}

bool HasAmountDue(int type) {
    return type == kTypeSell || type == kTypeChargeByAmount;
}

std::string Now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

int MsSince(Clock::time_point t) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

int IntOf(const Json& j, const char* key, int fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) return std::stoi(v.get<std::string>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
}

Json PieceJson(int value, const OpPiece& p) {
    return {{"value", value},
            {"currencyid", "EUR"},
            {"unitsincassette", p.inCassette},
            {"unitsinrecycler", p.inRecycler},
            {"unitsoutcassette", p.outCassette},
            {"unitsoutrecycler", p.outRecycler},
            {"exchangerate", 1.0},
            {"startlevelrecycler", p.startRecycler},
            {"startlevelcassette", p.startCassette},
            {"finishlevelrecycler", p.finishRecycler},
            {"finishlevelcassette", p.finishCassette}};
}

Json DevicesJson(const std::map<std::pair<bool, int>, OpPiece>& pieces) {
    Json coins = Json::array(), bills = Json::array();
    int coinsIn = 0, coinsOut = 0, billsIn = 0, billsOut = 0;
    for (const auto& [key, p] : pieces) {
        auto [bill, value] = key;
        (bill ? bills : coins).push_back(PieceJson(value, p));
        (bill ? billsIn : coinsIn) += value * (p.inCassette + p.inRecycler);
        (bill ? billsOut : coinsOut) += value * (p.outCassette + p.outRecycler);
    }
    return Json::array(
        {{{"type", 1}, {"state", 0}, {"totalin", 0}, {"totalout", 0}, {"pieces", Json::array()}},
         {{"type", 2},
          {"state", 0},
          {"totalin", coinsIn},
          {"totalout", coinsOut},
          {"pieces", coins}},
         {{"type", 3},
          {"state", 0},
          {"totalin", billsIn},
          {"totalout", billsOut},
          {"pieces", bills}}});
}

}  // namespace

Mode ParseMode(const std::string& name) {
    if (name == "normal") return Mode::Normal;
    if (name == "instant") return Mode::Instant;
    if (name == "demo") return Mode::Demo;
    throw std::invalid_argument("unknown mode \"" + name + "\" (normal, instant or demo)");
}

DeviceModel::DeviceModel(Mode mode) : mode_(mode) {
    Reset();
}

void DeviceModel::Reset() {
    std::lock_guard lock(mutex_);
    pieces_ = InitialPieces();
    users_ = InitialUsers();
    operations_.clear();
    batches_.clear();
    customers_.clear();
    alerts_ = Json::array();
    reports_.clear();
    version_ = "3.4.2-sim";
    roundingFavour_ = 1;
    payRoundingDisabled_ = false;
    withError_ = false;
    roundingStep_ = 0;
    changeLimit_ = -1;
}

void DeviceModel::SetMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

Mode DeviceModel::GetMode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

std::optional<Refusal> DeviceModel::CheckCredentials(const std::string& name,
                                                     const std::string& password) const {
    std::lock_guard lock(mutex_);
    for (const auto& u : users_)
        if (u.name == name && u.password == password) return std::nullopt;
    return Refusal{-1, "Usuario o contraseña incorrectos"};
}

std::optional<Json> DeviceModel::Login(const std::string& name, const std::string& password) const {
    std::lock_guard lock(mutex_);
    for (const auto& u : users_) {
        if (u.name == name && u.password == password)
            return Json{{"UserId", u.id}, {"Name", u.name},
                        {"Password", ""}, {"Permissions", u.permissions},
                        {"EMail", ""},    {"NoShowAmount", 0}};
    }
    return std::nullopt;
}

Json DeviceModel::UserList() const {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const auto& u : users_) list.push_back({{"UserId", u.id}, {"Name", u.name}});
    return list;
}

Piece* DeviceModel::FindPiece(bool bill, int value) {
    for (auto& p : pieces_)
        if (p.bill == bill && p.value == value) return &p;
    return nullptr;
}

Operation* DeviceModel::Running() {
    for (auto& [id, op] : operations_)
        if (op.state == "E") return &op;
    return nullptr;
}

void DeviceModel::SnapshotStart(std::map<std::pair<bool, int>, OpPiece>& pieces) const {
    for (const auto& p : pieces_) {
        auto& o = pieces[{p.bill, p.value}];
        o.startRecycler = o.finishRecycler = p.recycler;
        o.startCassette = o.finishCassette = p.cassette;
    }
}

void DeviceModel::SnapshotFinish(std::map<std::pair<bool, int>, OpPiece>& pieces) const {
    for (const auto& p : pieces_) {
        auto& o = pieces[{p.bill, p.value}];
        o.finishRecycler = p.recycler;
        o.finishCassette = p.cassette;
    }
}

Customer DeviceModel::NextCustomer(const Operation& op) {
    if (!customers_.empty()) {
        Customer c = customers_.front();
        customers_.pop_front();
        return c;
    }
    int due = HasAmountDue(op.type) ? op.totalRounded : kDefaultInsert;
    switch (mode_) {
        case Mode::Instant:
            return {{{0, due}}, -1};
        case Mode::Demo:
            // Pays with the next multiple of 5.00 so that change is given.
            return {{{kDemoDelayMs, ((due + 499) / 500) * 500}}, -1};
        case Mode::Normal:
            break;
    }
    return {};
}

std::variant<int, Refusal> DeviceModel::StartOperation(int type, const std::string& parameters,
                                                       const std::string& posid) {
    std::lock_guard lock(mutex_);
    if (withError_) return Refusal{-1, "Dispositivo con error"};
    if (std::find(kKnownTypes.begin(), kKnownTypes.end(), type) == kKnownTypes.end())
        return Refusal{-1, "Tipo de operación desconocido: " + std::to_string(type)};
    // A terminal that never acknowledged its running operation has given up on it.
    if (Operation* running = Running();
        running && !running->acknowledged && running->posid == posid)
        Cancel(*running);
    if (Running()) return Refusal{-2, "Hay otra operación en curso"};
    for (const auto& [id, b] : batches_)
        if (b.status == "E") return Refusal{-2, "Hay un cierre en curso"};
    Operation op;
    if (type == kTypeSell || type == kTypeChargeByAmount ||
        (type == kTypePay && parameters.find("amount") != std::string::npos)) {
        Json p = Json::parse(parameters, nullptr, false);
        if (p.is_discarded() || !p.is_object() || !p.contains("amount"))
            return Refusal{-3, "Parámetros incorrectos"};
        try {
            op.amount = IntOf(p, "amount", 0);
        } catch (const std::exception&) {
            return Refusal{-3, "Importe incorrecto"};
        }
        if (op.amount < 0) return Refusal{-3, "Importe incorrecto"};
    } else if (type == kTypePay) {
        Json p = Json::parse(parameters, nullptr, false);
        if (p.is_discarded() || !p.contains("piezas")) return Refusal{-3, "Parámetros incorrectos"};
        op.piecesParam = parameters;
        for (const auto& item : p["piezas"]["pieza"])
            op.amount += IntOf(item, "valor", 0) * IntOf(item, "nivel", 0);
    }
    op.id = NextId();
    op.type = type;
    op.posid = posid;
    op.totalRounded = op.amount;
    if (HasAmountDue(type) && roundingStep_ > 0 && op.amount % roundingStep_ != 0) {
        int down = op.amount - op.amount % roundingStep_;
        op.totalRounded = roundingFavour_ == 1 ? down : down + roundingStep_;
        op.roundValue = op.totalRounded - op.amount;
    }
    op.started = Clock::now();
    SnapshotStart(op.pieces);
    if (TakesMoneyIn(type)) op.customer = NextCustomer(op);
    int id = op.id;
    operations_.emplace(id, std::move(op));
    return id;
}

std::optional<Refusal> DeviceModel::Acknowledge(int id) {
    std::lock_guard lock(mutex_);
    auto it = operations_.find(id);
    if (it == operations_.end()) return Refusal{-1, "Operación no encontrada"};
    it->second.acknowledged = true;
    return std::nullopt;
}

void DeviceModel::InsertMoney(Operation& op, int amount) {
    // Largest pieces first; bills and coins go to their recyclers.
    for (auto p = pieces_.rbegin(); p != pieces_.rend() && amount > 0; ++p) {
        int units = amount / p->value;
        if (units == 0) continue;
        p->recycler += units;
        op.pieces[{p->bill, p->value}].inRecycler += units;
        amount -= units * p->value;
        op.totalIn += units * p->value;
    }
}

int DeviceModel::Dispense(Operation& op, int amount, int limit) {
    if (limit >= 0) amount = std::min(amount, limit);
    int given = 0;
    for (auto p = pieces_.rbegin(); p != pieces_.rend(); ++p) {
        int units = std::min((amount - given) / p->value, p->recycler);
        if (units <= 0) continue;
        p->recycler -= units;
        op.pieces[{p->bill, p->value}].outRecycler -= units;
        given += units * p->value;
    }
    op.totalOut -= given;
    return given;
}

void DeviceModel::Finish(Operation& op) {
    op.state = "F";
    SnapshotFinish(op.pieces);
}

void DeviceModel::Cancel(Operation& op) {
    op.canceled = true;
    Dispense(op, op.totalIn, -1);
    Finish(op);
}

void DeviceModel::Advance(Operation& op) {
    if (op.state != "E") return;
    int elapsed = MsSince(op.started);
    auto& c = op.customer;
    while (op.nextInsert < c.inserts.size() && c.inserts[op.nextInsert].delayMs <= elapsed)
        InsertMoney(op, c.inserts[op.nextInsert++].amount);
    if (c.cancelAfterMs >= 0 && elapsed >= c.cancelAfterMs) return Cancel(op);
    bool customerDone = op.nextInsert == c.inserts.size() && !c.inserts.empty();
    bool operatorDone = mode_ == Mode::Instant || (mode_ == Mode::Demo && elapsed >= kDemoDelayMs);
    switch (op.type) {
        case kTypeSell:
        case kTypeChargeByAmount:
            if (op.totalIn >= op.totalRounded) {
                int change = op.totalIn - op.totalRounded;
                op.changeNotAvailable = change - Dispense(op, change, changeLimit_);
                Finish(op);
            }
            break;
        case kTypePay: {
            int given = Dispense(op, op.amount, -1);
            op.changeNotAvailable = op.amount - given;
            Finish(op);
            break;
        }
        case kTypeChangeManual:
        case kTypeChangeAutomatic:
            if (customerDone) {
                op.changeNotAvailable = op.totalIn - Dispense(op, op.totalIn, changeLimit_);
                Finish(op);
            }
            break;
        case kTypeCharge:
        case kTypeLoad:
            if (customerDone) Finish(op);
            break;
        case kTypeWithdrawBills:
        case kTypeWithdrawCoins:
            for (auto& p : pieces_) {
                if (p.bill != (op.type == kTypeWithdrawBills)) continue;
                op.pieces[{p.bill, p.value}].outCassette -= p.cassette;
                op.totalOut -= p.cassette * p.value;
                p.cassette = 0;
            }
            Finish(op);
            break;
        case kTypeUnload:
        case kTypeTransfer:
            if (operatorDone) Finish(op);
            break;
    }
}

std::string DeviceModel::AskOperation(int id) {
    std::lock_guard lock(mutex_);
    auto it = operations_.find(id);
    if (it == operations_.end()) {
        Json unknown = {{"operation",
                         {{"operationid", id},
                          {"type", 0},
                          {"total", 0},
                          {"totalin", 0},
                          {"totalout", 0},
                          {"state", "I"},
                          {"posid", ""}}},
                        {"devices", Json::array()}};
        return unknown.dump();
    }
    Advance(it->second);
    return OperationJson(it->second).dump();
}

Json DeviceModel::OperationJson(const Operation& op) const {
    Json operation = {{"operationid", op.id},
                      {"type", op.type},
                      {"total", op.amount},
                      {"totalin", op.totalIn},
                      {"totalout", op.totalOut},
                      {"state", op.state},
                      {"datefinish", ""},
                      {"hourfinish", ""},
                      {"amountchangenotavailable", op.changeNotAvailable},
                      {"totalrounded", op.totalRounded},
                      {"roundValue", op.roundValue},
                      {"posid", op.posid},
                      {"canceled", op.canceled ? "1" : "0"}};
    return {{"operation", operation}, {"devices", DevicesJson(op.pieces)}};
}

std::optional<std::string> DeviceModel::OperationExecuting() {
    std::lock_guard lock(mutex_);
    Operation* op = Running();
    if (!op) return std::nullopt;
    Advance(*op);
    if (op->state != "E") return std::nullopt;
    Json j = {{"OperationId", op->id},    {"type", op->type},
              {"Amount", op->amount},     {"AmountRounded", op->totalRounded},
              {"AmountIn", op->totalIn},  {"AmountOut", op->totalOut},
              {"Devices", Json::array()}, {"Error", ""}};
    return j.dump();
}

std::optional<Refusal> DeviceModel::FinishOperation(int id) {
    std::lock_guard lock(mutex_);
    auto it = operations_.find(id);
    if (it == operations_.end()) return Refusal{-1, "Operación no encontrada"};
    if (it->second.state != "E") return Refusal{-1, "La operación ya ha finalizado"};
    Cancel(it->second);
    return std::nullopt;
}

bool DeviceModel::FinishPosOperations(const std::string& posid) {
    std::lock_guard lock(mutex_);
    Operation* op = Running();
    if (!op || op->posid != posid) return false;
    Cancel(*op);
    return true;
}

bool DeviceModel::SetImported(int id) {
    std::lock_guard lock(mutex_);
    auto it = operations_.find(id);
    if (it == operations_.end()) return false;
    it->second.imported = true;
    return true;
}

Json DeviceModel::PendingOperations(const std::string& terminal, bool includeManual) {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const auto& [id, op] : operations_) {
        if (op.state != "F" || op.imported) continue;
        if (op.posid == terminal || (op.manual && includeManual))
            list.push_back({{"OperationId", id}});
    }
    return list;
}

std::variant<int, Refusal> DeviceModel::StartBatch() {
    std::lock_guard lock(mutex_);
    if (withError_) return Refusal{-1, "Dispositivo con error"};
    if (Running()) return Refusal{-2, "Hay otra operación en curso"};
    for (const auto& [id, b] : batches_)
        if (b.status == "E") return Refusal{-2, "Hay un cierre en curso"};
    Batch b;
    b.id = NextId();
    b.started = Clock::now();
    b.startDate = Now();
    SnapshotStart(b.pieces);
    int id = b.id;
    batches_.emplace(id, std::move(b));
    return id;
}

void DeviceModel::CloseBatch(Batch& b) {
    // The closing empties both cassettes.
    for (auto& p : pieces_) {
        b.pieces[{p.bill, p.value}].outCassette -= p.cassette;
        b.amountOut += p.cassette * p.value;
        p.cassette = 0;
    }
    SnapshotFinish(b.pieces);
    b.status = "F";
}

void DeviceModel::Advance(Batch& b) {
    if (b.status != "E") return;
    if (mode_ == Mode::Instant || (mode_ == Mode::Demo && MsSince(b.started) >= kDemoDelayMs))
        CloseBatch(b);
}

std::optional<std::string> DeviceModel::AskBatch(int id) {
    std::lock_guard lock(mutex_);
    auto it = batches_.find(id);
    if (it == batches_.end()) return std::nullopt;
    Batch& b = it->second;
    Advance(b);
    Json batch = {{"type", b.id},
                  {"amountin", b.amountIn},
                  {"amountout", b.amountOut},
                  {"amounttransferred", b.amountTransferred},
                  {"status", b.status},
                  {"startdate", b.startDate}};
    return Json{{"batch", batch}, {"devices", DevicesJson(b.pieces)}}.dump();
}

bool DeviceModel::FinishRunningBatch() {
    std::lock_guard lock(mutex_);
    for (auto& [id, b] : batches_) {
        if (b.status == "E") {
            CloseBatch(b);
            return true;
        }
    }
    return false;
}

Json DeviceModel::MainCurrency() const {
    return {{"CurrencyId", "EUR"}, {"Name", "Euro"}, {"Symbol", "€"}, {"Decimals", 2}};
}

Json DeviceModel::PiecesCurrency(bool withLevels) const {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const auto& p : pieces_) {
        if (withLevels) {
            list.push_back({{"Value", p.value},
                            {"Type", p.bill ? 2 : 1},
                            {"LevelRecycler", p.recycler},
                            {"DepositLevel", p.deposit}});
        } else {
            list.push_back({{"CurrencyId", "EUR"},
                            {"Value", p.value},
                            {"Type", p.bill ? 2 : 1},
                            {"Destination", p.bill ? 2 : 1}});
        }
    }
    return list;
}

std::string DeviceModel::ActualLevels() const {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    int levelId = 1;
    for (const auto& p : pieces_) {
        list.push_back({{"LevelId", levelId++},
                        {"DeviceId", p.bill ? 3 : 2},
                        {"CurrencyId", "EUR"},
                        {"Value", p.value},
                        {"LevelRecycler", p.recycler},
                        {"LevelCassette", p.cassette}});
    }
    return list.dump();
}

bool DeviceModel::HaveLevels(const std::string& devicePieces) const {
    Json p = Json::parse(devicePieces, nullptr, false);
    if (p.is_discarded() || !p.contains("piezas")) return false;
    std::lock_guard lock(mutex_);
    const Json& list = p["piezas"]["pieza"];
    for (const auto& item : list.is_array() ? list : Json::array({list})) {
        bool bill = item.value("isBillete", "false") == "true";
        int value = IntOf(item, "valor", 0), units = IntOf(item, "nivel", 0);
        auto piece = std::find_if(pieces_.begin(), pieces_.end(), [&](const Piece& x) {
            return x.bill == bill && x.value == value;
        });
        if (piece == pieces_.end() || piece->recycler < units) return false;
    }
    return true;
}

Json DeviceModel::Params() const {
    std::lock_guard lock(mutex_);
    return {{"versionSistema", version_},
            {"redondeoFaltaMonedasBeneficiado", roundingFavour_},
            {"disablePayRounding", payRoundingDisabled_ ? 1 : 0}};
}

void DeviceModel::SetPayRoundingDisabled(bool disabled) {
    std::lock_guard lock(mutex_);
    payRoundingDisabled_ = disabled;
}

Json DeviceModel::Diagnosis() const {
    std::lock_guard lock(mutex_);
    return {{"WithError", withError_},
            {"Devices", Json::array({{{"type", 1}, {"state", 0}},
                                     {{"type", 2}, {"state", 0}},
                                     {{"type", 3}, {"state", 0}}})}};
}

Json DeviceModel::Alerts() const {
    std::lock_guard lock(mutex_);
    return alerts_;
}

Json DeviceModel::PendingReports(const std::string& posid, bool includeDeviceReports) const {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const auto& r : reports_) {
        if (r.printed) continue;
        if (r.posid != posid && !(includeDeviceReports && r.posid.empty())) continue;
        list.push_back({{"ReportId", r.id},
                        {"ReportType", r.type},
                        {"ReportDate", Now()},
                        {"PosId", r.posid},
                        {"Contents", r.contents}});
    }
    return list;
}

bool DeviceModel::MarkReportPrinted(int id) {
    std::lock_guard lock(mutex_);
    for (auto& r : reports_) {
        if (r.id == id) {
            r.printed = true;
            return true;
        }
    }
    return false;
}

void DeviceModel::AddPending(const Json& body) {
    Operation op;
    op.id = NextId();
    op.type = IntOf(body, "type", kTypeSell);
    op.amount = op.totalRounded = IntOf(body, "total", 0);
    op.posid = body.value("posid", "");
    op.manual = body.value("manual", op.posid.empty());
    op.started = Clock::now();
    SnapshotStart(op.pieces);
    InsertMoney(op, IntOf(body, "totalin", 0));
    Dispense(op, std::abs(IntOf(body, "totalout", 0)), -1);
    op.canceled = body.value("canceled", false);
    Finish(op);
    operations_.emplace(op.id, std::move(op));
}

void DeviceModel::StartRunningOnScreen(const Json& body) {
    if (Running()) throw std::invalid_argument("an operation is already running");
    Operation op;
    op.id = NextId();
    op.type = IntOf(body, "type", kTypeSell);
    op.amount = op.totalRounded = IntOf(body, "total", 0);
    op.posid = body.value("posid", "");
    op.manual = op.posid.empty();
    op.started = Clock::now();
    SnapshotStart(op.pieces);
    operations_.emplace(op.id, std::move(op));
}

void DeviceModel::Control(const std::string& verb, const Json& body) {
    std::lock_guard lock(mutex_);
    if (verb == "mode") {
        mode_ = ParseMode(body.at("mode").get<std::string>());
    } else if (verb == "customer") {
        Customer c;
        for (const auto& i : body.value("inserts", Json::array()))
            c.inserts.push_back({IntOf(i, "after_ms", 0), IntOf(i, "amount", 0)});
        if (body.contains("pays"))
            c.inserts.push_back({IntOf(body, "after_ms", 0), IntOf(body, "pays", 0)});
        c.cancelAfterMs = IntOf(body, "cancel_after_ms", -1);
        customers_.push_back(c);
    } else if (verb == "insert") {
        Operation* op = Running();
        if (!op) throw std::invalid_argument("no operation is running");
        InsertMoney(*op, IntOf(body, "amount", 0));
        Advance(*op);
    } else if (verb == "finish-operation") {
        Operation* op = Running();
        if (!op) throw std::invalid_argument("no operation is running");
        if (TakesMoneyIn(op->type)) op->customer.inserts.push_back({0, 0});
        Advance(*op);
        if (op->state == "E") Finish(*op);
    } else if (verb == "cancel-operation") {
        Operation* op = Running();
        if (!op) throw std::invalid_argument("no operation is running");
        Cancel(*op);
    } else if (verb == "finish-batch") {
        bool found = false;
        for (auto& [id, b] : batches_) {
            if (b.status == "E") {
                CloseBatch(b);
                found = true;
            }
        }
        if (!found) throw std::invalid_argument("no batch is running");
    } else if (verb == "rounding") {
        roundingStep_ = IntOf(body, "step", 0);
        if (body.contains("favour_customer"))
            roundingFavour_ = body.at("favour_customer").get<bool>() ? 1 : 0;
    } else if (verb == "change") {
        changeLimit_ = IntOf(body, "limit", -1);
    } else if (verb == "pending") {
        AddPending(body);
    } else if (verb == "running") {
        StartRunningOnScreen(body);
    } else if (verb == "alerts") {
        alerts_ = Json::array();
        for (const auto& a : body) {
            alerts_.push_back({{"AlertId", nextAlertId_++},
                               {"Source", IntOf(a, "Source", 0)},
                               {"Value", IntOf(a, "Value", 0)},
                               {"Type", IntOf(a, "Type", 0)},
                               {"CurrencyId", a.value("CurrencyId", "EUR")}});
        }
    } else if (verb == "reports") {
        for (const auto& r : body)
            reports_.push_back({nextReportId_++, IntOf(r, "ReportType", 1), r.value("PosId", ""),
                                r.value("Contents", "")});
    } else if (verb == "users") {
        users_.clear();
        int id = 1;
        for (const auto& u : body)
            users_.push_back({id++, u.at("Name").get<std::string>(),
                              u.at("Password").get<std::string>(),
                              u.value("Permissions", std::string(40, '1'))});
    } else if (verb == "diagnosis") {
        withError_ = body.at("WithError").get<bool>();
    } else if (verb == "params") {
        version_ = body.value("versionSistema", version_);
        roundingFavour_ = IntOf(body, "redondeoFaltaMonedasBeneficiado", roundingFavour_);
    } else if (verb == "levels") {
        for (const auto& l : body) {
            Piece* p = FindPiece(l.value("bill", false), IntOf(l, "value", 0));
            if (!p) throw std::invalid_argument("no such piece");
            p->recycler = IntOf(l, "recycler", p->recycler);
            p->cassette = IntOf(l, "cassette", p->cassette);
            p->deposit = IntOf(l, "deposit", p->deposit);
        }
    } else {
        throw std::invalid_argument("unknown control \"" + verb + "\"");
    }
}

Json DeviceModel::State() {
    std::lock_guard lock(mutex_);
    Json s;
    s["mode"] = mode_ == Mode::Normal ? "normal" : mode_ == Mode::Instant ? "instant" : "demo";
    Json levels = Json::array();
    for (const auto& p : pieces_)
        levels.push_back({{"value", p.value},
                          {"bill", p.bill},
                          {"recycler", p.recycler},
                          {"cassette", p.cassette},
                          {"deposit", p.deposit}});
    s["levels"] = levels;
    Json ops = Json::array();
    for (auto& [id, op] : operations_) {
        Advance(op);
        Json o = OperationJson(op)["operation"];
        o["acknowledged"] = op.acknowledged;
        o["imported"] = op.imported;
        o["manual"] = op.manual;
        ops.push_back(o);
    }
    s["operations"] = ops;
    Json batches = Json::array();
    for (auto& [id, b] : batches_) {
        Advance(b);
        batches.push_back({{"id", id}, {"status", b.status}, {"amountout", b.amountOut}});
    }
    s["batches"] = batches;
    s["alerts"] = alerts_;
    s["diagnosis"] = {{"WithError", withError_}};
    s["params"] = {{"versionSistema", version_},
                   {"redondeoFaltaMonedasBeneficiado", roundingFavour_},
                   {"disablePayRounding", payRoundingDisabled_},
                   {"rounding_step", roundingStep_},
                   {"change_limit", changeLimit_}};
    Json reports = Json::array();
    for (const auto& r : reports_)
        reports.push_back({{"ReportId", r.id},
                           {"ReportType", r.type},
                           {"PosId", r.posid},
                           {"printed", r.printed}});
    s["reports"] = reports;
    Json users = Json::array();
    for (const auto& u : users_)
        users.push_back({{"Name", u.name}, {"Permissions", u.permissions}});
    s["users"] = users;
    s["customers_waiting"] = customers_.size();
    return s;
}

}  // namespace sim
