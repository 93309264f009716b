/*
 * Simulates a cash machine for tests: piece levels in recyclers and cassettes, users with
 * permission flag strings, operations, closing batches, and queued reports and alerts. Most public
 * calls take mutex_ and then work through private helpers that expect it held. An operation starts
 * through StartOperation and moves on only when a query (AskOperation, OperationExecuting,
 * FinishOperation, State or a control) advances it by the time elapsed. Each operation first plays
 * its customer's inserts, then gives its planned pieces one step at a time, then finishes in state
 * "F" with a level snapshot. A batch moves the recyclers' excess into the cassettes, empties them
 * and queues a closing report; Control lets a test script customers, levels, rounding, limits and
 * the machine's own actions.
 */
#include "DeviceModel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace sim {
namespace {

// Operation type codes as the device numbers them; kTypeClosing is used only for the closing's
// permission check in StartBatch.
constexpr int kTypeLoad = 1, kTypeUnload = 2, kTypePay = 3, kTypeSell = 4, kTypeTransfer = 8,
              kTypeWithdrawBills = 10, kTypeWithdrawCoins = 11, kTypeCharge = 16,
              kTypeChargeByAmount = 17, kTypeChangeManual = 18, kTypeChangeAutomatic = 19,
              kTypeClosing = 35;
// Report types queued for the terminal: a closing's report and the level adjustment ticket.
constexpr int kReportClosing = 35, kReportLevelAdjustment = 1000;
// Device states: busy counting or giving pieces; a bill of change waiting at the exit.
constexpr int kStateBusy = 4, kStateBillAtExit = 11;
// After a bill leaves the recycler it is reported at the exit for this many payout steps, e.g. 3 ×
// 250 ms = 750 ms with the default step.
constexpr int kBillTakenAfterSteps = 3;

// Shared refusals, each a negative code with its text; -3 serves both a bad amount and bad
// parameters.
const Refusal kNoPermission{-4, "El usuario no tiene permiso"};
const Refusal kOverPayable{-5, "Se ha superado el importe de pago"};
const Refusal kBadAmount{-3, "Importe incorrecto"};
const Refusal kBadParameters{-3, "Parámetros incorrectos"};
// The cancel-operation control also throws this text when it is refused.
const Refusal kPayingOut{-1, "Se está pagando el cambio: la operación no se puede cancelar"};

// StartOperation refuses any type not in this list, so a closing (35) can only start through
// StartBatch.
const std::vector<int> kKnownTypes{kTypeLoad,          kTypeUnload,         kTypePay,
                                   kTypeSell,          kTypeTransfer,       kTypeWithdrawBills,
                                   kTypeWithdrawCoins, kTypeCharge,         kTypeChargeByAmount,
                                   kTypeChangeManual,  kTypeChangeAutomatic};

// In Demo mode the scripted customer pays after this delay, and an unload, transfer or batch
// completes after it.
constexpr int kDemoDelayMs = 3000;
// What a default customer inserts for types with no amount due, such as a load or a change.
constexpr int kDefaultInsert = 1000;
// Upper bound on the units of one piece in a pieces text, so a large "nivel" cannot make
// ReadPieces build a huge vector.
constexpr int kMostUnitsPerPiece = 10000;

// Ordered from the smallest value to the largest, coins then bills. InsertMoney, PlanChange and
// the closing walk it in reverse to use the largest pieces first.
std::vector<Piece> InitialPieces() {
    std::vector<Piece> p;
    for (int v : {1, 2, 5, 10, 20, 50, 100, 200}) p.push_back({v, false, 50, 0, 40, 100});
    for (int v : {500, 1000, 2000, 5000}) p.push_back({v, true, 20, 5, 10, 40});
    // Not recycled: straight into the cassette.
    for (int v : {10000, 20000}) p.push_back({v, true, 0, 2, 0, 0});
    return p;
}

// The 1-based permission flag a user needs for each operation type; 0: no flag grants it.
int PermissionPosition(int type) {
    // The position is 1-based into the user's flag string. For example a sale needs character 4 to
    // be '1'; the default "cajero" has '1' only there, so it may sell but not withdraw.
    switch (type) {
        case kTypeSell:
            return 4;
        case kTypeLoad:
            return 5;
        case kTypePay:
            return 6;
        case kTypeUnload:
        case kTypeTransfer:
            return 7;
        case kTypeWithdrawBills:
            return 14;
        case kTypeWithdrawCoins:
            return 21;
        case kTypeCharge:
            return 29;
        case kTypeChargeByAmount:
            return 30;
        case kTypeChangeManual:
        case kTypeChangeAutomatic:
            return 31;
        case kTypeClosing:
            return 39;
    }
    // Every known type has a case above; 0 makes RefuseStart refuse the start.
    return 0;
}

// Writes cents with a comma as the decimal separator, e.g. 1250 gives "12,50" and -5 gives
// "-0,05". The sign is written on its own because -5 / 100 is 0.
std::string Euros(int cents) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d,%02d", cents < 0 ? "-" : "", std::abs(cents) / 100,
                  std::abs(cents) % 100);
    return buf;
}

// admin has all 40 flags set; cajero has only flag 4 (sale). Ids start at 1, as in the users
// control.
std::vector<User> InitialUsers() {
    return {{1, "admin", "admin", std::string(40, '1')},
            {2, "cajero", "cajero", "0001000000000000000000000000000000000000"}};
}

// A customer is drawn at start only for these types; pay, unload, transfer and the withdrawals
// only give money out.
bool TakesMoneyIn(int type) {
    return type == kTypeSell || type == kTypeChargeByAmount || type == kTypeCharge ||
           type == kTypeLoad || type == kTypeChangeManual || type == kTypeChangeAutomatic;
}

// Only these types have an amount owed. It sets the default customer's insert and, in
// AdvanceCollecting, the change.
bool HasAmountDue(int type) {
    return type == kTypeSell || type == kTypeChargeByAmount;
}

// Local time, used for batch start dates, closing reports and report dates; localtime_r avoids the
// shared buffer of localtime.
std::string Now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The result is negative when t is in the future, which is how the counting and bill-exit marks
// are compared.
int MsSince(Clock::time_point t) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// Accepts integers, numeric strings and booleans (true gives 1), and returns fallback only when
// the key is absent. A float or null throws, and std::stoi throws on a non-numeric string.
// StartOperation turns such an exception into kBadAmount, while Control lets it reach its caller.
int IntOf(const Json& j, const char* key, int fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) return std::stoi(v.get<std::string>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
}

// The pieces of a device-form pieces text ({"piezas":{"pieza":[...]}}), one entry per unit.
std::optional<std::vector<PieceKey>> ReadPieces(const Json& p) {
    // Anything but an object holding a "piezas" object gives nullopt, which the callers treat as
    // bad parameters or as levels not held.
    if (!p.is_object() || !p.contains("piezas") || !p["piezas"].is_object()) return std::nullopt;
    const Json list = p["piezas"].value("pieza", Json());
    if (!list.is_array() && !list.is_object()) return std::nullopt;
    std::vector<PieceKey> pieces;
    // A single "pieza" object is read as a list of one.
    for (const auto& item : list.is_array() ? list : Json::array({list})) {
        int units = IntOf(item, "nivel", 0), value = IntOf(item, "valor", 0);
        // One bad item rejects the whole text, e.g. nivel 10001 or valor 0; nivel 0 adds nothing.
        if (units < 0 || units > kMostUnitsPerPiece || value <= 0) return std::nullopt;
        // A piece is a bill only when isBillete is the text "true". Each unit adds one key, so
        // nivel 3 with valor 200 adds three (false, 200) entries.
        pieces.insert(pieces.end(), units, {item.value("isBillete", "false") == "true", value});
    }
    return pieces;
}

// The out counts in OpPiece are kept negative (GivePiece, MoveExcess and EmptyCassettes subtract),
// so units out appear as negative numbers.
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

// States of the coin validator, the coin recycler and the bill recycler.
using States = std::array<int, 3>;

// Three devices: type 1, the coin validator, always has no pieces and zero totals; type 2 holds
// the coins and type 3 the bills. totalout sums the negative out counts, so it is zero or below.
// Batches pass no states, so all three report 0.
Json DevicesJson(const std::map<PieceKey, OpPiece>& pieces, const States& states = {}) {
    Json coins = Json::array(), bills = Json::array();
    int coinsIn = 0, coinsOut = 0, billsIn = 0, billsOut = 0;
    // The map is ordered by key, so coins come before bills and smaller values before larger ones
    // in each list.
    for (const auto& [key, p] : pieces) {
        auto [bill, value] = key;
        (bill ? bills : coins).push_back(PieceJson(value, p));
        (bill ? billsIn : coinsIn) += value * (p.inCassette + p.inRecycler);
        (bill ? billsOut : coinsOut) += value * (p.outCassette + p.outRecycler);
    }
    return Json::array({{{"type", 1},
                         {"state", states[0]},
                         {"totalin", 0},
                         {"totalout", 0},
                         {"pieces", Json::array()}},
                        {{"type", 2},
                         {"state", states[1]},
                         {"totalin", coinsIn},
                         {"totalout", coinsOut},
                         {"pieces", coins}},
                        {{"type", 3},
                         {"state", states[2]},
                         {"totalin", billsIn},
                         {"totalout", billsOut},
                         {"pieces", bills}}});
}

}  // namespace

// Any other name throws; the mode control lets this exception reach its caller.
Mode ParseMode(const std::string& name) {
    if (name == "normal") return Mode::Normal;
    if (name == "instant") return Mode::Instant;
    if (name == "demo") return Mode::Demo;
    throw std::invalid_argument("unknown mode \"" + name + "\" (normal, instant or demo)");
}

// Reset takes mutex_ itself, so the constructor calls it without holding the lock.
DeviceModel::DeviceModel(Mode mode) : mode_(mode) {
    Reset();
}

// The report and alert id counters are not reset, so ids given after a reset do not repeat earlier
// ones.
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
    // -1 means no limit on the change given, as PlanChange reads it.
    changeLimit_ = -1;
    // In cents: payments over 1000,00 are refused.
    payLimit_ = 100000;
    // The time between two pieces given in a payout; Instant mode ignores it (see StepMs).
    payoutStepMs_ = 250;
    lastTerminal_.clear();
}

void DeviceModel::SetMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

Mode DeviceModel::GetMode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

// nullopt means the pair matches some user; any pair no user has gets code -1.
std::optional<Refusal> DeviceModel::CheckCredentials(const std::string& name,
                                                     const std::string& password) const {
    std::lock_guard lock(mutex_);
    for (const auto& u : users_)
        if (u.name == name && u.password == password) return std::nullopt;
    return Refusal{-1, "Usuario o contraseña incorrectos"};
}

// Password and e-mail come back empty; Permissions is the user's flag string as stored.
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

// Linear search by kind and value; callers must hold mutex_. Pointers into pieces_ stay valid
// because no shown code adds or removes pieces after Reset.
Piece* DeviceModel::FindPiece(bool bill, int value) {
    for (auto& p : pieces_)
        if (p.bill == bill && p.value == value) return &p;
    return nullptr;
}

const Piece* DeviceModel::FindPiece(bool bill, int value) const {
    return const_cast<DeviceModel*>(this)->FindPiece(bill, value);
}

// An empty posid is ignored, so lastTerminal_ keeps the last non-empty terminal; closings and
// level adjustments are addressed to it.
void DeviceModel::NoteTerminal(const std::string& posid) {
    std::lock_guard lock(mutex_);
    if (!posid.empty()) lastTerminal_ = posid;
}

// The first operation in state "E". StartOperation, StartRunningOnScreen and AdjustLevels each
// check this before adding one, so they keep it to one at a time.
Operation* DeviceModel::Running() {
    for (auto& [id, op] : operations_)
        if (op.state == "E") return &op;
    return nullptr;
}

// Seeds both start and finish from the current levels, so an operation reports finish equal to
// start until Finish runs. Keys that are missing are created with zero counts.
void DeviceModel::SnapshotStart(std::map<PieceKey, OpPiece>& pieces) const {
    for (const auto& p : pieces_) {
        auto& o = pieces[{p.bill, p.value}];
        o.startRecycler = o.finishRecycler = p.recycler;
        o.startCassette = o.finishCassette = p.cassette;
    }
}

// Only the finish levels change; the in and out counts gathered during the operation stay as they
// are.
void DeviceModel::SnapshotFinish(std::map<PieceKey, OpPiece>& pieces) const {
    for (const auto& p : pieces_) {
        auto& o = pieces[{p.bill, p.value}];
        o.finishRecycler = p.recycler;
        o.finishCassette = p.cassette;
    }
}

// A customer queued by the customer control takes precedence over the mode and is used once, in
// order.
Customer DeviceModel::NextCustomer(const Operation& op) {
    if (!customers_.empty()) {
        Customer c = customers_.front();
        customers_.pop_front();
        return c;
    }
    // For a sale of 12,30 the due amount is 1230; for a load or change it is 1000.
    int due = HasAmountDue(op.type) ? op.totalRounded : kDefaultInsert;
    switch (mode_) {
        case Mode::Instant:
            return {{{0, due}}, -1};
        // Demo with 1230 due pays (1230 + 499) / 500 × 500 = 1500 after 3 s, so 270 is given back;
        // 1000 due is paid exactly.
        case Mode::Demo:
            // Pays with the next multiple of 5.00 so that change is given.
            return {{{kDemoDelayMs, ((due + 499) / 500) * 500}}, -1};
        case Mode::Normal:
            break;
    }
    // Normal mode: no inserts, so the operation waits for the insert or finish-operation controls.
    return {};
}

// A device error refuses everything first. Then an unknown user, a type with no flag, a flag
// string too short for the position, or a flag other than '1' each give kNoPermission.
std::optional<Refusal> DeviceModel::RefuseStart(const std::string& user, int type) const {
    if (withError_) return Refusal{-1, "Dispositivo con error"};
    auto u =
        std::find_if(users_.begin(), users_.end(), [&](const User& x) { return x.name == user; });
    size_t position = PermissionPosition(type);
    if (u == users_.end() || position == 0 || u->permissions.size() < position ||
        u->permissions[position - 1] != '1')
        return kNoPermission;
    return std::nullopt;
}

// Both refusals use code -2, because an operation and a closing cannot run at the same time.
std::optional<Refusal> DeviceModel::RefuseBusy() {
    if (Running()) return Refusal{-2, "Hay otra operación en curso"};
    if (RunningBatch()) return Refusal{-2, "Hay un cierre en curso"};
    return std::nullopt;
}

// Reads the amount due, or for a payment by denominations the pieces to pay, and checks that
// a payment can be made: within the payment limit and with the pieces the recyclers hold.
std::optional<Refusal> DeviceModel::ReadAmounts(Operation& op,
                                                const std::string& parameters) const {
    // A payment is by denominations when its raw parameters text does not contain "amount"
    // anywhere; this is decided before parsing.
    bool byPieces = op.type == kTypePay && parameters.find("amount") == std::string::npos;
    // Types with no amount due, other than a payment, read no parameters, so malformed text does
    // not refuse them.
    if (!HasAmountDue(op.type) && op.type != kTypePay) return std::nullopt;
    // Parsing without exceptions: malformed text comes back as discarded and is refused as bad
    // parameters.
    Json p = Json::parse(parameters, nullptr, false);
    if (p.is_discarded() || !p.is_object()) return kBadParameters;
    if (byPieces) {
        auto pieces = ReadPieces(p);
        if (!pieces) return kBadParameters;
        op.payout = *pieces;
        // The amount is the sum of the listed pieces, so no rounding applies to a payment by
        // denominations.
        op.amount = op.totalRounded = ValueOf(op.payout);
    } else {
        if (!p.contains("amount")) return kBadParameters;
        op.amount = IntOf(p, "amount", 0);
        if (op.amount < 0) return kBadAmount;
        op.totalRounded = op.amount;
        // Amounts due always round; payments round unless disablePayRounding is set.
        bool rounds = HasAmountDue(op.type) || !payRoundingDisabled_;
        // With step 5 and amount 1232 in the customer's favour, down is 1230. A sale becomes 1230
        // with roundValue -2, and a payment becomes 1235 with +3. Step 0 means no rounding.
        if (rounds && roundingStep_ > 0 && op.amount % roundingStep_ != 0) {
            int down = op.amount - op.amount % roundingStep_;
            // In the customer's favour a sale is rounded down and a payment up.
            bool up = (roundingFavour_ == 1) == (op.type == kTypePay);
            op.totalRounded = up ? down + roundingStep_ : down;
            op.roundValue = op.totalRounded - op.amount;
        }
        // A payment by amount plans its pieces now, with no limit. A plan that falls short shows
        // up below as ValueOf different from the total.
        if (op.type == kTypePay) op.payout = PlanChange(op.totalRounded, -1);
    }
    if (op.type != kTypePay) return std::nullopt;
    // Refused when over payLimit_, when the plan does not make the exact total, or when the
    // recyclers lack any listed unit.
    bool payable =
        op.totalRounded <= payLimit_ && ValueOf(op.payout) == op.totalRounded && Holds(op.payout);
    return payable ? std::nullopt : std::optional(kOverPayable);
}

std::variant<int, Refusal> DeviceModel::StartOperation(const std::string& user, int type,
                                                       const std::string& parameters,
                                                       const std::string& posid) {
    std::lock_guard lock(mutex_);
    // Unknown types get code -1 before any permission check.
    if (std::find(kKnownTypes.begin(), kKnownTypes.end(), type) == kKnownTypes.end())
        return Refusal{-1, "Tipo de operación desconocido: " + std::to_string(type)};
    if (auto refusal = RefuseStart(user, type)) return *refusal;
    // A terminal that never acknowledged its running operation has given up on it.
    if (Operation* running = Running();
        running && !running->acknowledged && running->posid == posid && !running->payingOut)
        Cancel(*running);
    // Checked after the cancel above, so a retry from the same terminal is not refused as busy.
    if (auto refusal = RefuseBusy()) return *refusal;
    Operation op;
    op.type = type;
    // IntOf can throw while reading an amount (e.g. "amount":"abc"), and nlohmann accessors can
    // throw too; any exception becomes kBadAmount.
    try {
        if (auto refusal = ReadAmounts(op, parameters)) return *refusal;
    } catch (const std::exception&) {
        return kBadAmount;
    }
    op.id = NextId();
    op.user = user;
    op.posid = posid;
    op.started = Clock::now();
    // Levels are taken before any customer is drawn, so start levels exclude every insert.
    SnapshotStart(op.pieces);
    // Types that give only money out keep an empty customer.
    if (TakesMoneyIn(type)) op.customer = NextCustomer(op);
    int id = op.id;
    operations_.emplace(id, std::move(op));
    return id;
}

// Marks the operation as seen by its terminal, so a later start from that terminal no longer
// cancels it.
std::optional<Refusal> DeviceModel::Acknowledge(int id) {
    std::lock_guard lock(mutex_);
    auto it = operations_.find(id);
    if (it == operations_.end()) return Refusal{-1, "Operación no encontrada"};
    it->second.acknowledged = true;
    return std::nullopt;
}

// Greedy from the largest piece, e.g. 1730 goes in as 10,00 + 5,00 + 2,00 + 0,20 + 0,10. A zero or
// negative amount stores nothing.
void DeviceModel::InsertMoney(Operation& op, int amount) {
    // Largest pieces first.
    for (auto p = pieces_.rbegin(); p != pieces_.rend() && amount > 0; ++p) {
        int units = amount / p->value;
        if (units == 0) continue;
        StoreUnits(op, *p, units);
        amount -= units * p->value;
    }
}

// Inserted units fill the recycler up to its capacity; the rest drop into the cassette. They
// are counted for one payout step, while the device reports itself busy.
void DeviceModel::StoreUnits(Operation& op, Piece& piece, int units) {
    // For example, with capacity 40, 35 held and 8 units inserted, 5 go to the recycler and 3 to
    // the cassette; a recycler already at or over capacity takes none.
    int toRecycler = std::clamp(piece.capacity - piece.recycler, 0, units);
    piece.recycler += toRecycler;
    piece.cassette += units - toRecycler;
    auto& o = op.pieces[{piece.bill, piece.value}];
    o.inRecycler += toRecycler;
    o.inCassette += units - toRecycler;
    op.totalIn += units * piece.value;
    (piece.bill ? op.billsCountedAt : op.coinsCountedAt) =
        Clock::now() + std::chrono::milliseconds(StepMs());
}

// The pieces that make up `amount` (at most `limit`, -1 for no limit) from what the recyclers
// hold, bills first and largest first; short of `amount` when they cannot make it.
std::vector<PieceKey> DeviceModel::PlanChange(int amount, int limit) const {
    // With a limit the target is cut first: limit 0 plans nothing, so all the change becomes
    // unavailable.
    if (limit >= 0) amount = std::min(amount, limit);
    std::vector<PieceKey> plan;
    for (auto p = pieces_.rbegin(); p != pieces_.rend(); ++p) {
        // Greedy by value and limited to the units held: 60 with one 0,50 and three 0,20 held
        // plans the 0,50 and stops at 50.
        int units = std::min(amount / p->value, p->recycler);
        if (units <= 0) continue;
        plan.insert(plan.end(), units, {p->bill, p->value});
        amount -= units * p->value;
    }
    return plan;
}

int DeviceModel::ValueOf(const std::vector<PieceKey>& plan) {
    int value = 0;
    for (const auto& key : plan) value += key.second;
    return value;
}

int DeviceModel::StepMs() const {
    return mode_ == Mode::Instant ? 0 : payoutStepMs_;
}

// The customer is done: the machine gives `plan` one piece per step, then finishes. What was
// owed and is not in the plan is change not available.
void DeviceModel::BeginPayout(Operation& op, std::vector<PieceKey> plan, int owed) {
    // Change of 270 planned with limit 250 as 2,00 + 0,50 leaves 20 not available; planned without
    // a limit it leaves 0.
    op.changeNotAvailable = owed - ValueOf(plan);
    op.payout = std::move(plan);
    op.payingOut = true;
    op.payoutStarted = Clock::now();
    // Gives the pieces already due at once. In Instant mode that is all of them, so the operation
    // finishes here; an empty plan finishes immediately as well.
    GiveDuePieces(op, false);
}

void DeviceModel::GiveDuePieces(Operation& op, bool all) {
    // Piece n (1-based) is due once n steps have passed since the payout started, e.g. the third
    // piece at 750 ms with 250 ms steps. all gives every remaining piece now.
    int elapsed = MsSince(op.payoutStarted);
    while (op.given < op.payout.size() &&
           (all || elapsed >= static_cast<int>(op.given + 1) * StepMs()))
        GivePiece(op, op.payout[op.given++]);
    // The operation finishes only after every planned piece has been handled; those the recycler
    // lacked were added to changeNotAvailable by GivePiece.
    if (op.given == op.payout.size()) Finish(op);
}

void DeviceModel::GivePiece(Operation& op, const PieceKey& key) {
    Piece* piece = FindPiece(key.first, key.second);
    if (!piece || piece->recycler == 0) {  // taken away meanwhile through the control API
        op.changeNotAvailable += key.second;
        return;
    }
    --piece->recycler;
    // Units given count as negative recycler outs, and totalOut falls by the piece's value.
    --op.pieces[key].outRecycler;
    op.totalOut -= key.second;
    // Only a bill opens the exit window, and each new bill restarts it.
    if (key.first)
        op.billTakenAt = Clock::now() + std::chrono::milliseconds(kBillTakenAfterSteps * StepMs());
}

// Gives `amount` at once; returns what was given.
int DeviceModel::Dispense(Operation& op, int amount) {
    // Gives the whole plan at once, with no step timing. What the recyclers cannot make is not
    // given and not counted as unavailable.
    auto plan = PlanChange(amount, -1);
    for (const auto& key : plan) GivePiece(op, key);
    return ValueOf(plan);
}

// Takes every recycler down to its deposit level, out to the operator or into the cassette.
// Returns the value moved.
int DeviceModel::MoveExcess(std::map<PieceKey, OpPiece>& pieces, bool intoCassette) {
    // Units are measured from the deposit level, with a negative deposit counted as 0. For
    // example, recycler 60 with deposit 50 moves 10 units.
    int moved = 0;
    for (auto& p : pieces_) {
        // A recycler at or below its deposit level is skipped.
        int units = p.recycler - std::max(p.deposit, 0);
        if (units <= 0) continue;
        auto& o = pieces[{p.bill, p.value}];
        p.recycler -= units;
        o.outRecycler -= units;
        if (intoCassette) {
            p.cassette += units;
            o.inCassette += units;
        }
        moved += units * p.value;
    }
    return moved;
}

// Empties the bill or coin cassettes (or both); returns the value taken out.
int DeviceModel::EmptyCassettes(std::map<PieceKey, OpPiece>& pieces, bool bills, bool coins) {
    int taken = 0;
    for (auto& p : pieces_) {
        // Skips the pieces of the kind not asked for.
        if (p.bill ? !bills : !coins) continue;
        // The whole cassette leaves the machine, counted as negative cassette outs.
        pieces[{p.bill, p.value}].outCassette -= p.cassette;
        taken += p.cassette * p.value;
        p.cassette = 0;
    }
    return taken;
}

void DeviceModel::Finish(Operation& op) {
    op.state = "F";
    SnapshotFinish(op.pieces);
}

// Gives back what the customer put in. Not once the change is being paid out.
void DeviceModel::Cancel(Operation& op) {
    // Gives back the inserted value from the recyclers, largest first. Inserts that dropped into
    // the cassette are therefore returned as recycler pieces, and what the recyclers cannot make
    // stays in the machine.
    op.canceled = true;
    Dispense(op, op.totalIn);
    Finish(op);
}

// The states follow from time marks and the pieces still to give. The validator is busy while
// coins are counted and the coin recycler while coins remain in the payout. The bill recycler is
// busy while bills are counted or remain to give, then reports a bill at the exit until
// billTakenAt.
States DeviceModel::DeviceStatesOf(const Operation& op) const {
    auto now = Clock::now();
    bool billsLeft = false, coinsLeft = false;
    // Pieces still to give are looked at only during a payout.
    for (size_t i = op.given; op.payingOut && i < op.payout.size(); ++i)
        (op.payout[i].first ? billsLeft : coinsLeft) = true;
    int validator = now < op.coinsCountedAt ? kStateBusy : 0;
    int coinRecycler = coinsLeft ? kStateBusy : 0;
    int billRecycler = now < op.billsCountedAt || billsLeft ? kStateBusy
                       : now < op.billTakenAt               ? kStateBillAtExit
                                                            : 0;
    return {validator, coinRecycler, billRecycler};
}

// Only a running operation moves; once it is paying out, only the step timer matters.
void DeviceModel::Advance(Operation& op) {
    if (op.state != "E") return;
    if (op.payingOut) return GiveDuePieces(op, false);
    AdvanceCollecting(op, MsSince(op.started));
}

// Plays every scripted insert whose delay has passed, then applies the cancel time, then decides
// by type whether collecting is over.
void DeviceModel::AdvanceCollecting(Operation& op, int elapsed) {
    auto& c = op.customer;
    while (op.nextInsert < c.inserts.size() && c.inserts[op.nextInsert].delayMs <= elapsed)
        InsertMoney(op, c.inserts[op.nextInsert++].amount);
    // The cancel wins when both it and completion are due in the same advance.
    if (c.cancelAfterMs >= 0 && elapsed >= c.cancelAfterMs) return Cancel(op);
    // An empty script never counts as done, so Normal loads and changes wait for the controls.
    bool customerDone = op.nextInsert == c.inserts.size() && !c.inserts.empty();
    bool operatorDone = mode_ == Mode::Instant || (mode_ == Mode::Demo && elapsed >= kDemoDelayMs);
    switch (op.type) {
        case kTypeSell:
        case kTypeChargeByAmount:
            // A sale completes as soon as the inserts reach the rounded total, even if the script
            // has more inserts to play; 1500 in for 1230 gives 270 change.
            if (op.totalIn >= op.totalRounded) {
                int change = op.totalIn - op.totalRounded;
                BeginPayout(op, PlanChange(change, changeLimit_), change);
            }
            break;
        case kTypePay:
            // A payment takes no inserts, so it starts giving its planned pieces on its first
            // advance.
            BeginPayout(op, op.payout, op.totalRounded);
            break;
        case kTypeChangeManual:
        case kTypeChangeAutomatic:
            // A change gives back the whole inserted value in other pieces, up to changeLimit_.
            if (customerDone) BeginPayout(op, PlanChange(op.totalIn, changeLimit_), op.totalIn);
            break;
        case kTypeCharge:
        case kTypeLoad:
            if (customerDone) Finish(op);
            break;
        case kTypeWithdrawBills:
        case kTypeWithdrawCoins:
            // A withdrawal empties the bill or the coin cassettes and finishes in the same
            // advance.
            op.totalOut -= EmptyCassettes(op.pieces, op.type == kTypeWithdrawBills,
                                          op.type == kTypeWithdrawCoins);
            Finish(op);
            break;
        case kTypeUnload:
        case kTypeTransfer:
            // In Normal mode an unload or transfer waits for the finish-operation control.
            if (operatorDone) FinishByOperator(op);
            break;
    }
}

// The operator ends an unload (the excess goes out to them) or a transfer (into the cassettes).
void DeviceModel::FinishByOperator(Operation& op) {
    // For an unload the excess leaves the machine; for a transfer it goes into the cassettes.
    // Either way totalOut falls by the value moved.
    op.totalOut -= MoveExcess(op.pieces, op.type == kTypeTransfer);
    Finish(op);
}

// Each query advances the operation, which is what makes time pass for it.
std::string DeviceModel::AskOperation(int id) {
    std::lock_guard lock(mutex_);
    auto it = operations_.find(id);
    // An unknown id is answered with state "I" and no devices rather than a refusal.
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
    return {{"operation", operation}, {"devices", DevicesJson(op.pieces, DeviceStatesOf(op))}};
}

// Gives nullopt when there is no running operation or when this advance finished it.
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
    Advance(it->second);
    // Advanced first, so an operation that completed in the meantime is reported as finished
    // rather than canceled.
    if (it->second.state != "E") return Refusal{-1, "La operación ya ha finalizado"};
    if (it->second.payingOut) return kPayingOut;
    Cancel(it->second);
    return std::nullopt;
}

// Cancels the running operation only when it belongs to that terminal and is not paying out;
// returns whether it did.
bool DeviceModel::FinishPosOperations(const std::string& posid) {
    std::lock_guard lock(mutex_);
    Operation* op = Running();
    if (!op || op->posid != posid || op->payingOut) return false;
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

// Running operations are never listed.
Json DeviceModel::PendingOperations(const std::string& terminal, bool includeManual) {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const auto& [id, op] : operations_) {
        if (op.state != "F" || op.imported) continue;
        // Manual operations are listed for any terminal that asks for them, whatever their posid.
        if (op.posid == terminal || (op.manual && includeManual))
            list.push_back({{"OperationId", id}});
    }
    return list;
}

// Needs the closing flag (39) and a free machine. The batch belongs to the last terminal seen
// rather than to one given by the caller.
std::variant<int, Refusal> DeviceModel::StartBatch(const std::string& user) {
    std::lock_guard lock(mutex_);
    if (auto refusal = RefuseStart(user, kTypeClosing)) return *refusal;
    if (auto refusal = RefuseBusy()) return *refusal;
    Batch b;
    b.id = NextId();
    b.posid = lastTerminal_;
    b.started = Clock::now();
    b.startDate = Now();
    SnapshotStart(b.pieces);
    int id = b.id;
    batches_.emplace(id, std::move(b));
    return id;
}

Batch* DeviceModel::RunningBatch() {
    for (auto& [id, b] : batches_)
        if (b.status == "E") return &b;
    return nullptr;
}

// The closing's two moves: what the recyclers hold above their deposit levels goes into the
// cassettes, and the cassettes are emptied.
void DeviceModel::TransferInBatch(Batch& b) {
    // Adds to any amount an earlier batch-transfer control already moved.
    b.amountTransferred += MoveExcess(b.pieces, true);
}

void DeviceModel::WithdrawInBatch(Batch& b) {
    b.amountOut += EmptyCassettes(b.pieces, true, true);
}

// Ends the batch and queues its report for the terminal.
void DeviceModel::CloseBatch(Batch& b) {
    // Finish levels are taken before the report is written.
    SnapshotFinish(b.pieces);
    b.status = "F";
    std::string text = "CIERRE DE CAJA\nLote " + std::to_string(b.id) + "\nInicio " + b.startDate +
                       "\nFin " + Now() + "\nRetirado " + Euros(b.amountOut) +
                       "\nTraspasado a casete " + Euros(b.amountTransferred) + "\n";
    for (const auto& [key, p] : b.pieces) {
        // Counts the units that left the machine. For example, 10 units transferred and then
        // withdrawn with 5 already in the cassette give outRecycler -10, inCassette +10 and
        // outCassette -15, so out = 15, which counts the transferred units once.
        int out = -(p.outCassette + p.outRecycler + p.inCassette);
        if (out > 0) text += "  " + Euros(key.second) + " x " + std::to_string(out) + "\n";
    }
    QueueReport(kReportClosing, b.posid, text + MissingLoadText());
}

// Instant closes on the first query and Demo after 3 s. Normal waits for the batch controls or
// FinishRunningBatch.
void DeviceModel::Advance(Batch& b) {
    if (b.status != "E") return;
    if (mode_ == Mode::Instant || (mode_ == Mode::Demo && MsSince(b.started) >= kDemoDelayMs)) {
        TransferInBatch(b);
        WithdrawInBatch(b);
        CloseBatch(b);
    }
}

// The pieces missing to fill the recyclers up to their deposit levels, one line each.
std::string DeviceModel::MissingLoadText() const {
    // For example, a 5,00 bill with deposit 20 and 15 held adds "  5,00 x 5".
    std::string text;
    for (const auto& p : pieces_) {
        // Pieces with no deposit level, and those at or above it, add no line.
        if (p.deposit <= 0 || p.recycler >= p.deposit) continue;
        text += "  " + Euros(p.value) + " x " + std::to_string(p.deposit - p.recycler) + "\n";
    }
    return text.empty() ? "CARGA COMPLETA\n" : "CARGA PENDIENTE\n" + text;
}

// Report ids come from nextReportId_, which only grows.
void DeviceModel::QueueReport(int type, const std::string& posid, const std::string& contents) {
    reports_.push_back({nextReportId_++, type, posid, contents});
}

// The level adjustment made on the machine's screen: the recyclers' excess over the deposit
// levels goes into the cassettes, as a transfer the terminal imports, and a ticket of the
// pieces still missing is queued for the terminal.
void DeviceModel::AdjustLevels() {
    // Runs under mutex_, which Control holds; it throws when the machine is busy.
    if (Running() || RunningBatch())
        throw std::invalid_argument("the machine is busy with an operation or a closing");
    Operation op;
    op.id = NextId();
    op.type = kTypeTransfer;
    op.posid = lastTerminal_;
    // Manual and already finished, so PendingOperations lists it for terminals that include manual
    // operations.
    op.manual = true;
    op.started = Clock::now();
    SnapshotStart(op.pieces);
    op.totalOut -= MoveExcess(op.pieces, true);
    Finish(op);
    operations_.emplace(op.id, std::move(op));
    QueueReport(kReportLevelAdjustment, lastTerminal_, "AJUSTE DE NIVELES\n" + MissingLoadText());
}

// An unknown id gives nullopt. The field named "type" carries the batch id.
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

// Ends a closing left open as it stands.
bool DeviceModel::FinishRunningBatch() {
    std::lock_guard lock(mutex_);
    Batch* b = RunningBatch();
    if (b) CloseBatch(*b);
    return b != nullptr;
}

// A constant, so it takes no lock.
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

// LevelId is the position in pieces_, counted from 1; DeviceId is 2 for coins and 3 for bills, as
// in DevicesJson.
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

// Parsing happens before the lock because it touches no shared state; malformed text answers
// false.
bool DeviceModel::HaveLevels(const std::string& devicePieces) const {
    Json p = Json::parse(devicePieces, nullptr, false);
    auto pieces = p.is_discarded() ? std::nullopt : ReadPieces(p);
    std::lock_guard lock(mutex_);
    return pieces && Holds(*pieces);
}

// Units asked are counted per piece first, so three 2,00 coins need three held, not one.
bool DeviceModel::Holds(const std::vector<PieceKey>& pieces) const {
    std::map<PieceKey, int> asked;
    for (const auto& key : pieces) ++asked[key];
    for (const auto& [key, units] : asked) {
        const Piece* piece = FindPiece(key.first, key.second);
        if (!piece || piece->recycler < units) return false;
    }
    return true;
}

Json DeviceModel::Params() const {
    std::lock_guard lock(mutex_);
    return {{"versionSistema", version_},
            {"redondeoFaltaMonedasBeneficiado", roundingFavour_},
            {"disablePayRounding", payRoundingDisabled_ ? 1 : 0},
            {"payLimit", payLimit_}};
}

void DeviceModel::SetPayRoundingDisabled(bool disabled) {
    std::lock_guard lock(mutex_);
    payRoundingDisabled_ = disabled;
}

// The device states are always 0; only WithError follows the diagnosis control.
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

// Unprinted reports for that terminal, plus those with no terminal when asked. ReportDate is the
// time of the query, not of queuing.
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

// Runs under mutex_ from Control. It builds an already finished operation and moves pieces as its
// totalin and totalout say: money goes into the recyclers or cassettes, and change leaves the
// recyclers.
void DeviceModel::AddPending(const Json& body) {
    Operation op;
    op.id = NextId();
    op.type = IntOf(body, "type", kTypeSell);
    op.amount = op.totalRounded = IntOf(body, "total", 0);
    op.posid = body.value("posid", "");
    // Defaults to manual when no posid is given, so such operations appear for terminals that
    // include manual ones.
    op.manual = body.value("manual", op.posid.empty());
    op.started = Clock::now();
    SnapshotStart(op.pieces);
    InsertMoney(op, IntOf(body, "totalin", 0));
    // totalout is read as a magnitude, so 500 and -500 both give out 5,00.
    Dispense(op, std::abs(IntOf(body, "totalout", 0)));
    op.canceled = body.value("canceled", false);
    Finish(op);
    operations_.emplace(op.id, std::move(op));
}

// It does not check a running closing, only a running operation. With an empty customer a sale
// waits for the insert, finish-operation or cancel-operation controls.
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

// Test hook under mutex_. An unknown verb, a missing field or a bad value throws
// std::invalid_argument or a JSON exception to the caller.
void DeviceModel::Control(const std::string& verb, const Json& body) {
    std::lock_guard lock(mutex_);
    if (verb == "mode") {
        mode_ = ParseMode(body.at("mode").get<std::string>());
    } else if (verb == "customer") {
        Customer c;
        for (const auto& i : body.value("inserts", Json::array()))
            c.inserts.push_back({IntOf(i, "after_ms", 0), IntOf(i, "amount", 0)});
        // "pays" adds one insert, after "after_ms", besides any listed in "inserts".
        if (body.contains("pays"))
            c.inserts.push_back({IntOf(body, "after_ms", 0), IntOf(body, "pays", 0)});
        // -1 means the customer never cancels.
        c.cancelAfterMs = IntOf(body, "cancel_after_ms", -1);
        customers_.push_back(c);
    } else if (verb == "insert") {
        Operation* op = Running();
        if (!op) throw std::invalid_argument("no operation is running");
        InsertMoney(*op, IntOf(body, "amount", 0));
        // Advanced at once, so a sale whose total is reached starts paying its change now.
        Advance(*op);
    } else if (verb == "finish-operation") {
        Operation* op = Running();
        if (!op) throw std::invalid_argument("no operation is running");
        // An empty insert marks the script as played, so loads and changes count the customer as
        // done.
        if (TakesMoneyIn(op->type)) op->customer.inserts.push_back({0, 0});
        if (!op->payingOut) AdvanceCollecting(*op, MsSince(op->started));
        // Gives every remaining piece now, with no step timing.
        if (op->payingOut) GiveDuePieces(*op, true);
        bool byOperator = op->type == kTypeUnload || op->type == kTypeTransfer;
        // Anything still running, such as a sale short of its total, is ended as it stands and
        // gives no change.
        if (op->state == "E" && byOperator) FinishByOperator(*op);
        if (op->state == "E") Finish(*op);
    } else if (verb == "cancel-operation") {
        Operation* op = Running();
        if (!op) throw std::invalid_argument("no operation is running");
        if (op->payingOut) throw std::invalid_argument(kPayingOut.text);
        Cancel(*op);
    } else if (verb == "finish-batch" || verb == "batch-transfer" || verb == "batch-withdraw") {
        Batch* b = RunningBatch();
        if (!b) throw std::invalid_argument("no batch is running");
        // batch-transfer only moves the excess and batch-withdraw only empties the cassettes;
        // finish-batch empties them and closes, with no transfer.
        if (verb == "batch-transfer") TransferInBatch(*b);
        if (verb != "batch-transfer") WithdrawInBatch(*b);
        if (verb == "finish-batch") CloseBatch(*b);
    } else if (verb == "adjust-levels") {
        AdjustLevels();
    } else if (verb == "payout") {
        // Negative steps become 0, which gives every piece at once.
        payoutStepMs_ = std::max(0, IntOf(body, "step_ms", payoutStepMs_));
    } else if (verb == "rounding") {
        // Step 0 (also the default when absent) turns rounding off.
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
        // Replaces every alert; their ids keep counting from the last one given.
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
        // Replaces every user; ids are given from 1 in body order, and a missing Permissions
        // grants all 40 flags.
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
        payLimit_ = IntOf(body, "payLimit", payLimit_);
    } else if (verb == "levels") {
        for (const auto& l : body) {
            // Fields left out keep their current values; an unknown piece throws, though earlier
            // entries stay applied.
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
    // Modes are written with the same names ParseMode reads.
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
        // Every operation and batch is advanced before it is reported, so reading the state also
        // moves time-driven work forward.
        Advance(op);
        Json o = OperationJson(op)["operation"];
        o["acknowledged"] = op.acknowledged;
        o["imported"] = op.imported;
        o["manual"] = op.manual;
        o["paying_out"] = op.payingOut;
        o["user"] = op.user;
        ops.push_back(o);
    }
    s["operations"] = ops;
    Json batches = Json::array();
    for (auto& [id, b] : batches_) {
        Advance(b);
        batches.push_back({{"id", id},
                           {"status", b.status},
                           {"amountout", b.amountOut},
                           {"amounttransferred", b.amountTransferred}});
    }
    s["batches"] = batches;
    s["alerts"] = alerts_;
    s["diagnosis"] = {{"WithError", withError_}};
    s["params"] = {{"versionSistema", version_},
                   {"redondeoFaltaMonedasBeneficiado", roundingFavour_},
                   {"disablePayRounding", payRoundingDisabled_},
                   {"payLimit", payLimit_},
                   {"rounding_step", roundingStep_},
                   {"change_limit", changeLimit_},
                   {"payout_step_ms", payoutStepMs_}};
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
