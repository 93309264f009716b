#pragma once
// The simulated cash machine: one main currency with coin and bill pieces, levels in the
// recyclers and cassettes, users, parameters, operations and batches that go through their
// states, alerts, pending operations and print reports. Thread-safe: every public call locks.
#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sim {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

enum class Mode { Normal, Instant, Demo };

struct Piece {
    int value;
    bool bill;
    int recycler;
    int cassette;
    int deposit;   // units the recycler should hold
    int capacity;  // units the recycler can hold; the rest goes into the cassette
};

// One piece of a denomination (bill or coin, face value), as change is planned and given.
using PieceKey = std::pair<bool, int>;

struct OpPiece {
    int inCassette = 0, inRecycler = 0, outCassette = 0, outRecycler = 0;  // outs are negative
    int startRecycler = 0, startCassette = 0, finishRecycler = 0, finishCassette = 0;
};

// What the next customer does in an operation that takes money in.
struct Customer {
    struct Insert {
        int delayMs;
        int amount;
    };
    std::vector<Insert> inserts;
    int cancelAfterMs = -1;  // cancel on the machine's screen after this time
};

struct Operation {
    int id = 0;
    int type = 0;
    std::string user;
    int amount = 0;
    int totalRounded = 0;
    int roundValue = 0;
    std::string posid;
    std::string state = "E";
    int totalIn = 0;
    int totalOut = 0;  // negative: money given out
    int changeNotAvailable = 0;
    bool canceled = false;
    bool acknowledged = false;
    bool imported = false;
    bool manual = false;  // made on the machine's own screen
    std::map<PieceKey, OpPiece> pieces;
    Clock::time_point started;
    Customer customer;
    size_t nextInsert = 0;
    // Paying out: the pieces to give, one at a time, and how many have been given.
    bool payingOut = false;
    std::vector<PieceKey> payout;
    size_t given = 0;
    Clock::time_point payoutStarted;
    // Device states: coins or bills still being counted, a bill waiting to be taken.
    Clock::time_point coinsCountedAt, billsCountedAt, billTakenAt;
};

struct Batch {
    int id = 0;
    std::string status = "E";
    std::string posid;  // the terminal the closing report goes to
    int amountIn = 0, amountOut = 0, amountTransferred = 0;
    std::map<PieceKey, OpPiece> pieces;
    Clock::time_point started;
    std::string startDate;
};

struct User {
    int id;
    std::string name;
    std::string password;
    std::string permissions;
};

struct Report {
    int id;
    int type;
    std::string posid;
    std::string contents;
    bool printed = false;
};

// A failure code the device answers with, and its text.
struct Refusal {
    int code;
    std::string text;
};

class DeviceModel {
  public:
    explicit DeviceModel(Mode mode = Mode::Normal);

    void Reset();
    void SetMode(Mode mode);
    Mode GetMode() const;

    // Credentials of the configured users; nullopt when they match a user.
    std::optional<Refusal> CheckCredentials(const std::string& name,
                                            const std::string& password) const;
    std::optional<Json> Login(const std::string& name, const std::string& password) const;
    Json UserList() const;

    // The terminal that last named itself in a request: closing reports go to it.
    void NoteTerminal(const std::string& posid);

    // Single operations, started by a user. Start returns the new id or a refusal.
    std::variant<int, Refusal> StartOperation(const std::string& user, int type,
                                              const std::string& parameters,
                                              const std::string& posid);
    std::optional<Refusal> Acknowledge(int id);
    // The askOperation document (as text): state "I" for an unknown id.
    std::string AskOperation(int id);
    std::optional<std::string> OperationExecuting();
    std::optional<Refusal> FinishOperation(int id);
    bool FinishPosOperations(const std::string& posid);
    bool SetImported(int id);
    Json PendingOperations(const std::string& terminal, bool includeManual);

    // Batches.
    std::variant<int, Refusal> StartBatch(const std::string& user);
    std::optional<std::string> AskBatch(int id);
    bool FinishRunningBatch();

    // Currency and levels.
    Json MainCurrency() const;
    Json PiecesCurrency(bool withLevels) const;
    std::string ActualLevels() const;
    bool HaveLevels(const std::string& devicePieces) const;

    Json Params() const;
    void SetPayRoundingDisabled(bool disabled);
    Json Diagnosis() const;
    Json Alerts() const;
    Json PendingReports(const std::string& posid, bool includeDeviceReports) const;
    bool MarkReportPrinted(int id);

    // Steering (control API and scenario files). Throws std::invalid_argument on bad input.
    void Control(const std::string& verb, const Json& body);
    Json State();

  private:
    int NextId() { return nextId_++; }
    std::optional<Refusal> RefuseStart(const std::string& user, int type) const;
    std::optional<Refusal> RefuseBusy();
    std::optional<Refusal> ReadAmounts(Operation& op, const std::string& parameters) const;
    void Advance(Operation& op);
    void AdvanceCollecting(Operation& op, int elapsed);
    void InsertMoney(Operation& op, int amount);
    void StoreUnits(Operation& op, Piece& piece, int units);
    std::vector<PieceKey> PlanChange(int amount, int limit) const;
    bool Holds(const std::vector<PieceKey>& pieces) const;
    static int ValueOf(const std::vector<PieceKey>& plan);
    int StepMs() const;
    void BeginPayout(Operation& op, std::vector<PieceKey> plan, int owed);
    void GiveDuePieces(Operation& op, bool all);
    void GivePiece(Operation& op, const PieceKey& key);
    int Dispense(Operation& op, int amount);
    int MoveExcess(std::map<PieceKey, OpPiece>& pieces, bool intoCassette);
    int EmptyCassettes(std::map<PieceKey, OpPiece>& pieces, bool bills, bool coins);
    void Finish(Operation& op);
    void FinishByOperator(Operation& op);
    void Cancel(Operation& op);
    std::array<int, 3> DeviceStatesOf(const Operation& op) const;
    void SnapshotStart(std::map<PieceKey, OpPiece>& pieces) const;
    void SnapshotFinish(std::map<PieceKey, OpPiece>& pieces) const;
    Piece* FindPiece(bool bill, int value);
    const Piece* FindPiece(bool bill, int value) const;
    std::string MissingLoadText() const;
    void QueueReport(int type, const std::string& posid, const std::string& contents);
    void AdjustLevels();
    Operation* Running();
    Customer NextCustomer(const Operation& op);
    Json OperationJson(const Operation& op) const;
    void AddPending(const Json& body);
    void StartRunningOnScreen(const Json& body);
    void Advance(Batch& batch);
    Batch* RunningBatch();
    void TransferInBatch(Batch& batch);
    void WithdrawInBatch(Batch& batch);
    void CloseBatch(Batch& batch);

    mutable std::mutex mutex_;
    Mode mode_;
    std::vector<Piece> pieces_;
    std::vector<User> users_;
    std::map<int, Operation> operations_;
    std::map<int, Batch> batches_;
    std::deque<Customer> customers_;
    Json alerts_ = Json::array();
    std::vector<Report> reports_;
    std::string version_ = "3.4.2-sim";
    int roundingFavour_ = 1;
    bool payRoundingDisabled_ = false;
    bool withError_ = false;
    int roundingStep_ = 0;    // sales rounded to this multiple (0: none)
    int changeLimit_ = -1;    // most change per operation (-1: what the recyclers hold)
    int payLimit_ = 100000;   // largest payment the machine makes
    int payoutStepMs_ = 250;  // time to give one piece of change (instant mode: none)
    std::string lastTerminal_;
    int nextId_ = 100;
    int nextReportId_ = 1;
    int nextAlertId_ = 1;
};

Mode ParseMode(const std::string& name);

}  // namespace sim
