/*
 * Tests a simulated cash machine, run as a separate process, over HTTPS. The process answers three
 * kinds of request: web-service calls at /Tavorix3WS/index.php that return a JSON envelope of code
 * and data, /control/ calls that steer the machine (inserting money, setting levels, users,
 * faults, rounding), and the operator's web pages. The DeviceSim fixture owns one simulator and
 * one client for each test. Its helpers build query URLs, check the HTTP result and parse the JSON
 * text that some operations return inside data. Most tests start an operation, poll askOperation
 * until its state moves from "E" to "F", and compare amounts and per-piece levels read before and
 * after. The simulator keeps state across calls, so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <set>
#include <sstream>

#include "tests/SimProcess.h"
#include "tests/TestUtil.h"

using nlohmann::json;
using testutil::HttpsClient;
using testutil::SimProcess;

namespace {

// Each test gets a fresh fixture object, so each test starts its own simulator process. The
// constructor arguments go straight to the simulator's command line.
class DeviceSim : public ::testing::Test {
  protected:
    // With no arguments the simulator runs in its default mode. In that mode the sale tests below
    // must insert the customer's money through control calls before a sale can end.
    explicit DeviceSim(std::vector<std::string> args = {}) : sim(std::move(args)) {}

    // One web-service call with the admin credentials unless the parameters carry their own.
    json Call(const std::string& op, const std::string& params = "", bool credentials = true) {
        // Runs the same request as Raw, then checks the transport result and the HTTP status,
        // naming the operation in any failure message. It returns the parsed body whatever those
        // checks found.
        auto r = Raw(op, params, credentials);
        EXPECT_EQ(r.curl, CURLE_OK) << op;
        EXPECT_EQ(r.status, 200) << op;
        return r.Json();
    }
    testutil::HttpResult Raw(const std::string& op, const std::string& params = "",
                             bool credentials = true) {
        // The params text is appended as it stands, so it must begin with '&' and already be
        // encoded. Passing credentials=false lets a caller put its own name and password in
        // params, or test an operation that needs no login.
        std::string url = sim.Base() + "/Tavorix3WS/index.php?operation=" + op +
                          (credentials ? "&name=admin&password=admin" : "") + params;
        return client.Request(url);
    }
    json Control(const std::string& verb, const json& body = json::object()) {
        // A control verb is always a POST with a JSON body, {} by default. A status other than 200
        // is reported together with the body, which carries the simulator's reason.
        auto r = client.Request(sim.Base() + "/control/" + verb, "POST", body.dump());
        EXPECT_EQ(r.status, 200) << verb << ": " << r.body;
        return r.Json();
    }
    // No status check is made here. Callers read fields such as "operations", "batches", "levels"
    // and "mode" from the parsed answer.
    json State() { return client.Request(sim.Base() + "/control/state").Json(); }
    // The askOperation document of an operation.
    json Ask(int id) {
        // askOperation returns its document as a JSON string inside data, so it is parsed a second
        // time. get<std::string> throws if data is not a string.
        return json::parse(
            Call("askOperation", "&operationId=" + std::to_string(id))["data"].get<std::string>());
    }
    // Polls the operation until the machine has finished it (change given, bill taken).
    json AskUntilFinished(int id) {
        // Declared outside the lambda so the last document polled is returned even when the wait
        // times out. A caller's expectations then show what was last seen.
        json doc;
        testutil::WaitUntil(
            [&] {
                doc = Ask(id);
                // Device type 3 is the bill recycler. State 11 means it is waiting for the
                // customer to take the bill, so a finished sale whose change bill is still in the
                // slot keeps the poll going. If no type 3 device exists, DeviceState gives -1,
                // which counts as done.
                return doc["operation"]["state"] == "F" && DeviceState(doc, 3) != 11;
            },
            std::chrono::seconds(10));
        return doc;
    }
    // Returns the state of the first device of the given type, or -1 when no device of that type
    // is in the document.
    static int DeviceState(const json& doc, int deviceType) {
        for (const auto& d : doc["devices"])
            if (d["type"] == deviceType) return d["state"];
        return -1;
    }
    // Type 4 is a sale. The amount is in cents and is sent as a string inside the JSON, for
    // example 1250 becomes {"amount":"1250"}, which is 12,50 €. On success data holds the new
    // operation id as text. If the start is refused, data is an error text and std::stoi throws.
    int StartSale(int amount) {
        auto r = Call("startOperation",
                      "&type=4&parameters=" +
                          testutil::Encode(R"({"amount":")" + std::to_string(amount) + "\"}") +
                          "&posid=TILL1");
        // Checked before stoi runs, so the envelope is printed even when the start was refused.
        EXPECT_EQ(r["code"], 1) << r.dump();
        return std::stoi(r["data"].get<std::string>());
    }
    // Finds a piece by value in cents on the first device of the given type. It returns a pointer
    // into doc, which stays valid only while doc lives. It returns nullptr when the device or the
    // value is not there.
    static const json* Piece(const json& doc, int deviceType, int value) {
        for (const auto& d : doc["devices"])
            if (d["type"] == deviceType)
                for (const auto& p : d["pieces"])
                    if (p["value"] == value) return &p;
        return nullptr;
    }

    // Declared before the client, so the simulator is constructed first and destroyed last.
    SimProcess sim;
    HttpsClient client;
};

// The same fixture in instant mode. Tests built on it expect an operation to be finished ("F") as
// soon as it has started.
class InstantDeviceSim : public DeviceSim {
  protected:
    InstantDeviceSim() : DeviceSim({"--mode", "instant"}) {}
};

}  // namespace

// Calls each operation once and checks the shape of its data. A sale is started first so that the
// operations taking an operationId have a real one to use.
TEST_F(InstantDeviceSim, EveryOperationAnswersWithItsEnvelope) {
    int sale = StartSale(500);
    // Text is a plain string. Object and Array are JSON values. TextDocument is a string that
    // holds a JSON document and must parse.
    enum Shape { Text, Object, Array, TextDocument };
    struct Caso {
        std::string op, params;
        bool credentials;
        Shape shape;
    };
    // The cases run in this order against one machine. The sale is acknowledged before it is asked
    // about, and startBatch comes before finishRunningBatch and askBatch. Cases marked false need
    // no login, or carry their own credentials, like login.
    const std::vector<Caso> casos{
        {"doTest", "", true, Text},
        {"acknowledgeOperationId", "&operationId=" + std::to_string(sale), true, Text},
        {"askOperation", "&operationId=" + std::to_string(sale), true, TextDocument},
        {"setOperationImported", "&operationId=" + std::to_string(sale), true, Text},
        {"getMainCurrency", "", true, Object},
        {"getPiecesCurrency", "&currencyId=EUR&includeImages=0&includeLevels=0", true, Array},
        {"getPiecesCurrency", "&currencyId=EUR&includeImages=0&includeLevels=1", true, Array},
        {"askActualLevel", "", true, TextDocument},
        {"haveLevels",
         "&levels=" +
             testutil::Encode(
                 R"({"piezas":{"pieza":[{"isBillete":"false","valor":"200","nivel":"2"}]}})") +
             "&posid=TILL1",
         true, Text},
        {"getUserList", "", false, Array},
        {"login", "&name=cajero&password=cajero", false, Object},
        {"getTavorixParams", "", true, Object},
        {"setTavorixParam", "&param=disablePayRounding&value=1", true, Text},
        {"getDiagnosis", "", false, Object},
        {"getAlerts", "", false, Array},
        {"askPendingOperations", "&terminal=TILL1&importManualOperations=false", true,
         TextDocument},
        {"getPendingPrintReports", "&posid=TILL1&gettavorixreports=0", true, Array},
        {"startBatch", "", true, Text},
        {"finishRunningBatch", "", true, Text},
        {"askBatch", "&batchid=" + std::to_string(sale + 1), true, TextDocument},
    };
    // The askBatch case expects the batch from startBatch to have taken the id that follows the
    // sale's id, so operation and batch ids appear to share one counter.
    for (const auto& c : casos) {
        // Labels every failure inside this iteration with the operation and its parameters.
        SCOPED_TRACE(c.op + c.params);
        auto r = Call(c.op, c.params, c.credentials);
        EXPECT_EQ(r["code"], 1) << r.dump();
        // Stops the test at the first envelope without data, since the shape checks below would
        // read a missing field.
        ASSERT_TRUE(r.contains("data"));
        switch (c.shape) {
            case Text:
                EXPECT_TRUE(r["data"].is_string());
                break;
            case Object:
                EXPECT_TRUE(r["data"].is_object());
                break;
            case Array:
                EXPECT_TRUE(r["data"].is_array());
                break;
            case TextDocument:
                // Passes when the text inside data parses as JSON.
                EXPECT_FALSE(json::parse(r["data"].get<std::string>()).is_discarded());
                break;
        }
    }
    // A 200,00 € bill (20000 cents) is a piece the recyclers do not hold, so asking for it answers
    // "0". The case in the table above, a 2,00 € coin, answers with a string.
    EXPECT_EQ(
        Call("haveLevels",
             "&levels=" +
                 testutil::Encode(
                     R"({"piezas":{"pieza":[{"isBillete":"true","valor":"20000","nivel":"1"}]}})") +
                 "&posid=X")["data"],
        "0");
    // Index 3 is the fourth flag of the permission string. That flag is the one a sale (type 4)
    // needs, as the permission test shows, and the machine's cajero user has it.
    EXPECT_EQ(Call("login", "&name=cajero&password=cajero", false)["data"]["Permissions"]
                  .get<std::string>()[3],
              '1');
    auto d = Call("getDiagnosis", "", false)["data"];
    // A fresh machine reports no error. A control call can change that, as the steering test does.
    EXPECT_EQ(d["WithError"], false);
}

// Clients offer to take compressed answers: long ones come compressed (and are unpacked by the
// HTTP layer), short ones plain, as many servers do.
TEST_F(InstantDeviceSim, LongAnswersComeCompressedShortOnesPlain) {
    // The two answers fall on either side of 512 bytes. The body seen here has already been
    // unpacked, and its size is what the size assertions measure.
    auto largo = Raw("getPiecesCurrency", "&currencyId=EUR&includeImages=0&includeLevels=1");
    ASSERT_GE(largo.body.size(), 512u);
    // Header names are matched in lower case, as the client records them.
    EXPECT_NE(largo.headers.find("content-encoding: gzip"), std::string::npos) << largo.headers;
    EXPECT_EQ(largo.Json()["code"], 1);
    auto corto = Raw("doTest");
    ASSERT_LT(corto.body.size(), 512u);
    // The short answer has no content-encoding header at all, yet it still declares JSON.
    EXPECT_EQ(corto.headers.find("content-encoding"), std::string::npos) << corto.headers;
    EXPECT_NE(corto.headers.find("content-type: application/json"), std::string::npos);
    EXPECT_EQ(corto.Json()["code"], 1);
}

// Default mode: the sale stays running until the customer's money is inserted through control
// calls.
TEST_F(DeviceSim, ASaleWaitsForTheCustomerThenGivesChange) {
    int id = StartSale(1250);
    Call("acknowledgeOperationId", "&operationId=" + std::to_string(id));
    auto running = Ask(id);
    // "E" means executing. The machine is waiting for money.
    EXPECT_EQ(running["operation"]["state"], "E");
    // While the sale runs, askOperationExecuting names its id.
    EXPECT_EQ(json::parse(Call("askOperationExecuting")["data"].get<std::string>())["OperationId"],
              id);
    // A second start (a payment of 1,00 € on another terminal) is refused with -2 while the sale
    // is running.
    EXPECT_EQ(
        Call("startOperation",
             "&type=3&parameters=" + testutil::Encode(R"({"amount":"100"})") + "&posid=X")["code"],
        -2);

    Control("insert", {{"amount", 1000}});
    // 10,00 € in, 12,50 € due, so the sale keeps running.
    EXPECT_EQ(Ask(id)["operation"]["state"], "E");
    Control("insert", {{"amount", 1000}});
    // The second 10,00 € brings the total in to 20,00 €. The change of 7,50 € is 2000 - 1250 = 750
    // cents, which is why totalout is -750.
    auto done = AskUntilFinished(id);
    EXPECT_EQ(done["operation"]["state"], "F");
    EXPECT_EQ(done["operation"]["totalin"], 2000);
    EXPECT_EQ(done["operation"]["totalout"], -750);
    EXPECT_EQ(done["operation"]["canceled"], "0");
    EXPECT_EQ(done["operation"]["posid"], "TILL1");
    // Device type 3 is the bill recycler. Both 10,00 € bills went into it, so its level rose by
    // exactly 2.
    const json* thousand = Piece(done, 3, 1000);
    ASSERT_TRUE(thousand);
    EXPECT_EQ((*thousand)["unitsinrecycler"], 2);
    EXPECT_EQ((*thousand)["finishlevelrecycler"], (*thousand)["startlevelrecycler"].get<int>() + 2);
    const json* fiveHundred = Piece(done, 3, 500);
    // One 5,00 € bill left the bill recycler as part of the 7,50 € change. Outgoing units are
    // counted as negative.
    EXPECT_EQ((*fiveHundred)["unitsoutrecycler"], -1);
    // With nothing running, the same call answers -1.
    EXPECT_EQ(Call("askOperationExecuting")["code"], -1);
    // Ended operations of this terminal wait for import until marked.
    auto pending = [&] {
        return json::parse(
            Call("askPendingOperations", "&terminal=TILL1&importManualOperations=false")["data"]
                .get<std::string>());
    };
    // The pending list holds only this terminal's finished sale, as an array of OperationId
    // objects.
    EXPECT_EQ(pending(), json::parse("[{\"OperationId\":" + std::to_string(id) + "}]"));
    Call("setOperationImported", "&operationId=" + std::to_string(id));
    EXPECT_TRUE(pending().empty());
}

TEST_F(DeviceSim, RoundingChangeShortageAndCancellation) {
    // Change is paid at once, the amount is rounded to steps of 5 cents in the customer's favour,
    // and at most 100 cents of change can be given.
    Control("payout", {{"step_ms", 0}});  // change given at once
    Control("rounding", {{"step", 5}, {"favour_customer", true}});
    Control("change", {{"limit", 100}});
    int id = StartSale(1003);
    Control("insert", {{"amount", 2000}});
    auto op = Ask(id)["operation"];
    // A sale of 10,03 € rounded in the customer's favour goes down to 10,00 €, so roundValue is
    // -3. The change due is 2000 - 1000 = 1000 cents. Only 100 can be given, which leaves 900 as
    // change not available.
    EXPECT_EQ(op["totalrounded"], 1000);
    EXPECT_EQ(op["roundValue"], -3);
    EXPECT_EQ(op["totalout"], -100);
    EXPECT_EQ(op["amountchangenotavailable"], 900);

    int cancelled = StartSale(800);
    Control("insert", {{"amount", 500}});
    // finishOperation with type=3 cancels the running sale. The answer is 1 even though money had
    // already been inserted.
    EXPECT_EQ(
        Call("finishOperation", "&operationId=" + std::to_string(cancelled) + "&type=3")["code"],
        1);
    op = Ask(cancelled)["operation"];
    EXPECT_EQ(op["state"], "F");
    EXPECT_EQ(op["canceled"], "1");
    // The 5,00 € inserted into the cancelled sale is given back in full.
    EXPECT_EQ(op["totalout"], -500);
    // Checks the raw text as well as the parsed value: canceled is a quoted string in compact
    // form.
    EXPECT_NE(Call("askOperation", "&operationId=" + std::to_string(cancelled))["data"]
                  .get<std::string>()
                  .find(R"("canceled":"1")"),
              std::string::npos);
    // An id nobody used is not an error. Its document reports state "I".
    EXPECT_EQ(Ask(99999)["operation"]["state"], "I");
}

TEST_F(DeviceSim, PaymentsCassettesAndTheClosingBatchMoveTheLevels) {
    // Each askActualLevel entry has a Value in cents and counts of units, LevelCassette among
    // them.
    auto levels = [&] { return json::parse(Call("askActualLevel")["data"].get<std::string>()); };
    // With immediate payout, a payment (type 3) is already finished when askOperation first sees
    // it, even in default mode.
    Control("payout", {{"step_ms", 0}});  // paid at once
    auto start =
        Call("startOperation",
             "&type=3&parameters=" + testutil::Encode(R"({"amount":"700"})") + "&posid=TILL1");
    int pay = std::stoi(start["data"].get<std::string>());
    auto op = Ask(pay)["operation"];
    EXPECT_EQ(op["state"], "F");
    EXPECT_EQ(op["totalout"], -700);

    int cassetteValue = 0;
    // The cassette contents in cents, summed over every piece: units times value. The later
    // closing must withdraw exactly this amount.
    for (const auto& l : levels())
        cassetteValue += l["LevelCassette"].get<int>() * l["Value"].get<int>();
    ASSERT_GT(cassetteValue, 0);
    // startBatch answers with the batch id as text. A second start while the first is running is
    // refused with -2.
    int batch = std::stoi(Call("startBatch")["data"].get<std::string>());
    EXPECT_EQ(Call("startBatch")["code"], -2);
    auto ask = [&] {
        return json::parse(
            Call("askBatch", "&batchid=" + std::to_string(batch))["data"].get<std::string>());
    };
    // "E" while the closing runs. The finish-batch control call ends it with "F".
    EXPECT_EQ(ask()["batch"]["status"], "E");
    Control("finish-batch");
    auto closed = ask();
    EXPECT_EQ(closed["batch"]["status"], "F");
    EXPECT_EQ(closed["batch"]["amountout"], cassetteValue);
    for (const auto& l : levels()) EXPECT_EQ(l["LevelCassette"], 0);
    // The 10,00 € bill cassette held 5 bills, and the closing takes all 5 out.
    EXPECT_EQ(Piece(closed, 3, 1000)->at("unitsoutcassette"), -5);
}

TEST_F(DeviceSim, InjectedFaultsChangeTheAnswer) {
    int id = StartSale(100);
    std::string ask = "&operationId=" + std::to_string(id);
    // f is taken by value, so the operation name is added to a copy before it is posted to
    // /control/faults.
    auto fault = [&](const std::string& op, json f) {
        f["operation"] = op;
        Control("faults", f);
    };
    // Without "times" a fault acts on one call only, as the later doTest calls that answer
    // normally show.
    fault("doTest", {{"kind", "http500"}});
    EXPECT_EQ(Raw("doTest").status, 500);
    // times=2 gives two empty bodies. The third call answers normally.
    fault("doTest", {{"kind", "empty"}, {"times", 2}});
    EXPECT_EQ(Raw("doTest").body, "");
    EXPECT_EQ(Raw("doTest").body, "");
    EXPECT_EQ(Call("doTest")["code"], 1);  // the fault was used up
    fault("doTest", {{"kind", "invalidJson"}});
    EXPECT_TRUE(json::parse(Raw("doTest").body, nullptr, false).is_discarded());
    // wrongType changes the JSON type of data. askOperation's usual string comes back as an
    // object, and getAlerts' usual array comes back as a string.
    fault("askOperation", {{"kind", "wrongType"}});
    EXPECT_TRUE(Call("askOperation", ask)["data"].is_object());
    fault("getAlerts", {{"kind", "wrongType"}});
    EXPECT_TRUE(Call("getAlerts", "", false)["data"].is_string());
    // The code fault makes the envelope carry the given code and data. The parameters of this
    // start are the encoded "{}".
    fault("startOperation", {{"kind", "code"}, {"code", -2}, {"data", "ocupado"}});
    auto refused = Call("startOperation", "&type=4&parameters=%7B%7D&posid=X");
    EXPECT_EQ(refused["code"], -2);
    EXPECT_EQ(refused["data"], "ocupado");
    fault("doTest", {{"kind", "delay"}, {"ms", 300}});
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Call("doTest")["code"], 1);
    // The measured time covers the whole call, so it must be at least the 300 ms delay.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
    fault("doTest", {{"kind", "close"}});
    // The close fault drops the connection, so the transport itself fails.
    EXPECT_NE(Raw("doTest").curl, CURLE_OK);
    fault("askOperation", {{"kind", "roundNull"}});
    EXPECT_NE(Call("askOperation", ask)["data"].get<std::string>().find(R"("roundValue":null)"),
              std::string::npos);
    // Two polls see "I". The third sees the sale's real state, "E", because nothing has been
    // inserted into it.
    fault("askOperation", {{"kind", "stateI"}, {"times", 2}});
    EXPECT_EQ(Ask(id)["operation"]["state"], "I");
    EXPECT_EQ(Ask(id)["operation"]["state"], "I");
    EXPECT_EQ(Ask(id)["operation"]["state"], "E");
    fault("askOperation", {{"kind", "billState11"}});
    // Every bill-recycler device (type 3) reports state 11 while this fault is set.
    for (const auto& d : Ask(id)["devices"]) {
        if (d["type"] != 3) continue;
        EXPECT_EQ(d["state"], 11);
    }
    // An unknown fault kind is refused by the control interface with 400.
    EXPECT_EQ(
        client
            .Request(sim.Base() + "/control/faults", "POST", R"({"operation":"x","kind":"bogus"})")
            .status,
        400);
}

// Each bad request still gets an envelope: a code below 1 and a non-empty text explaining the
// failure.
TEST_F(DeviceSim, BadRequestsGetAFailureCodeAndAText) {
    struct Caso {
        std::string op, params;
        bool credentials;
    };
    // The cases cover an unknown operation, a wrong password, no credentials, a non-numeric id, a
    // missing id, parameters that are not JSON ("{broken"), an unknown operation type, a negative
    // amount, a failed login and a report id that no one has.
    for (const auto& c : std::vector<Caso>{
             {"nope", "", true},
             {"doTest", "&name=admin&password=wrong", false},
             {"doTest", "", false},
             {"askOperation", "&operationId=abc", true},
             {"askOperation", "", true},
             {"startOperation", "&type=4&parameters=%7Bbroken&posid=X", true},
             {"startOperation", "&type=77&parameters=&posid=X", true},
             {"startOperation",
              "&type=4&parameters=" + testutil::Encode(R"({"amount":"-5"})") + "&posid=X", true},
             {"login", "&name=admin&password=nope", false},
             {"markReportAsPrinted", "&reportid=9", true}}) {
        auto r = Call(c.op, c.params, c.credentials);
        EXPECT_LT(r["code"].get<int>(), 1) << c.op << c.params;
        EXPECT_FALSE(r["data"].get<std::string>().empty()) << c.op << c.params;
    }
    // A negative amount is refused specifically with -3, the code for an incorrect amount.
    EXPECT_EQ(
        Call("startOperation",
             "&type=4&parameters=" + testutil::Encode(R"({"amount":"-5"})") + "&posid=X")["code"],
        -3);
    // Unknown control verbs are refused with 400.
    EXPECT_EQ(client.Request(sim.Base() + "/control/nope", "POST", "{}").status, 400);
    // insert needs a running operation, and none has been started here.
    EXPECT_EQ(client.Request(sim.Base() + "/control/insert", "POST", "{}").status,
              400);  // nothing running
}

TEST_F(DeviceSim, QueryValuesMayBeRawOrPercentEncoded) {
    // Replaces the user list with one user whose name has a space and whose password holds '&',
    // '#' and '=', characters that break a query unless they are encoded.
    Control(
        "users",
        json::array({{{"Name", "caja 1"}, {"Password", "p&ss#w=rd"}, {"Permissions", "1111"}}}));
    auto r = client.Request(
        sim.Base() + "/Tavorix3WS/index.php?operation=doTest&name=" + testutil::Encode("caja 1") +
        "&password=" + testutil::Encode("p&ss#w=rd"));
    EXPECT_EQ(r.Json()["code"], 1);
    // Here the name is encoded by hand and the parameters JSON is sent raw, with braces and
    // quotes. The simulator must accept both forms.
    r = client.Request(
        sim.Base() + "/Tavorix3WS/index.php?operation=startOperation&name=caja%201&password=" +
        testutil::Encode("p&ss#w=rd") + R"(&type=4&parameters={"amount":"250"}&posid=TILL1)");
    EXPECT_EQ(r.Json()["code"], 1) << r.body;
    auto requests = client.Request(sim.Base() + "/control/requests").Json();
    // Only the two web-service calls are in the log, not the control call before them.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1]["operation"], "startOperation");
    EXPECT_EQ(requests[1]["params"]["parameters"], R"({"amount":"250"})");
    // The log keeps decoded values.
    EXPECT_EQ(requests[1]["params"]["password"], "p&ss#w=rd");
}

TEST_F(DeviceSim, SteeringAlertsReportsPendingAndScriptedCustomers) {
    // Alerts come back in the order they were set.
    Control("alerts", json::array({{{"Source", 3}, {"Type", 0}}, {{"Source", 1}, {"Type", 2}}}));
    auto alerts = Call("getAlerts", "", false)["data"];
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0]["Source"], 3);
    Control("reports",
            json::array({{{"ReportType", 35}, {"PosId", "TILL1"}, {"Contents", "line 1\nline 2"}},
                         {{"ReportType", 1}, {"PosId", ""}, {"Contents", "device"}}}));
    // With gettavorixreports=0 only the report addressed to TILL1 is listed. With 1 the report
    // with an empty PosId is added, which makes 2.
    auto reports = Call("getPendingPrintReports", "&posid=TILL1&gettavorixreports=0")["data"];
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["Contents"], "line 1\nline 2");
    EXPECT_EQ(Call("getPendingPrintReports", "&posid=TILL1&gettavorixreports=1")["data"].size(),
              2u);
    // Marking the TILL1 report as printed takes it off the list, leaving one.
    Call("markReportAsPrinted", "&reportid=" + std::to_string(reports[0]["ReportId"].get<int>()));
    EXPECT_EQ(Call("getPendingPrintReports", "&posid=TILL1&gettavorixreports=1")["data"].size(),
              1u);

    // Adds a finished manual operation with 30,00 € in. Manual operations are listed only when
    // importManualOperations=true, even for TILL9, a terminal no other operation used.
    Control("pending", {{"type", 1}, {"total", 0}, {"totalin", 3000}, {"manual", true}});
    auto pending = [&](bool manual) {
        return json::parse(
            Call("askPendingOperations", std::string("&terminal=TILL9&importManualOperations=") +
                                             (manual ? "true" : "false"))["data"]
                .get<std::string>());
    };
    EXPECT_TRUE(pending(false).empty());
    ASSERT_EQ(pending(true).size(), 1u);
    // OperationId is a JSON number, and it converts to int for Ask.
    EXPECT_EQ(Ask(pending(true)[0]["OperationId"])["operation"]["totalin"], 3000);

    // Puts an operation from another terminal into the running slot. It is cancelled afterwards so
    // the scripted sale below can start.
    Control("running", {{"type", 4}, {"total", 500}, {"posid", "OTHER"}});
    auto executing = json::parse(Call("askOperationExecuting")["data"].get<std::string>());
    EXPECT_EQ(Ask(executing["OperationId"])["operation"]["posid"], "OTHER");
    Control("cancel-operation");

    // Scripts the customer's inserts: 2,00 € at once and 3,00 € after 200 ms, which together pay
    // the 5,00 € sale.
    Control("customer", {{"inserts", json::array({{{"after_ms", 0}, {"amount", 200}},
                                                  {{"after_ms", 200}, {"amount", 300}}})}});
    int id = StartSale(500);
    // The first insert has already been credited when askOperation is first called.
    EXPECT_EQ(Ask(id)["operation"]["totalin"], 200);
    // The second insertion completes the sale.
    EXPECT_TRUE(testutil::WaitUntil([&] { return Ask(id)["operation"]["state"] == "F"; }));
    Control("diagnosis", {{"WithError", true}});
    EXPECT_EQ(Call("getDiagnosis", "", false)["data"]["WithError"], true);
    // After diagnosis is set to report an error, a start (type 1) is refused with -1.
    EXPECT_EQ(Call("startOperation", "&type=1&parameters=&posid=X")["code"], -1);
}

// Three threads each own a client and make 40 calls on one simulator. The counter is atomic
// because all threads add to it, and the threads are joined before the counters and the simulator
// go out of scope.
TEST(DeviceSimClients, ConcurrentKeptAliveClientsShareTheMachine) {
    SimProcess sim({"--mode", "instant"});
    constexpr int kClients = 3, kCalls = 40;
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int t = 0; t < kClients; ++t) {
        threads.emplace_back([&] {
            HttpsClient client;
            for (int i = 0; i < kCalls; ++i) {
                auto r = client.Request(
                    sim.Base() +
                    "/Tavorix3WS/index.php?operation=askActualLevel&name=admin&password=admin");
                // Counts a call only when it both reached the server and got code 1.
                if (r.curl == CURLE_OK && r.Json()["code"] == 1) ++ok;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, kClients * kCalls);
    HttpsClient control;
    auto stats = control.Request(sim.Base() + "/control/stats").Json();
    // 3 × 40 = 120 web-service calls. The control request for the stats is not part of that count.
    EXPECT_EQ(stats["requests"], kClients * kCalls);
    EXPECT_EQ(stats["tls_handshakes"], kClients + 1);  // one per client, plus this one
}

// Demo mode plays the customer, so the sale ends with no control calls. The page app is served
// both at index.html and at its directory.
TEST(DeviceSimPages, ThePagesAndTheDemoModeServeAPerson) {
    SimProcess sim({"--mode", "demo"});
    HttpsClient client;
    for (const char* path : {"/Tavorix3Web/index.html", "/Tavorix3Web/"}) {
        auto r = client.Request(sim.Base() + path);
        EXPECT_EQ(r.status, 200);
        // The app's text names the closingcash and leveladjust routes that the browser tests open.
        EXPECT_NE(r.body.find("closingcash"), std::string::npos);
        EXPECT_NE(r.body.find("leveladjust"), std::string::npos);
    }
    // The parameters are {"amount":"1250"}, percent-encoded by hand.
    auto r = client.Request(
        sim.Base() +
        "/Tavorix3WS/index.php?operation=startOperation&name=admin&password=admin&type=4"
        "&parameters=%7B%22amount%22%3A%221250%22%7D&posid=T");
    int id = std::stoi(r.Json()["data"].get<std::string>());
    auto state = [&] {
        auto a = client.Request(
            sim.Base() +
            "/Tavorix3WS/index.php?operation=askOperation&name=admin&password=admin&operationId=" +
            std::to_string(id));
        return json::parse(a.Json()["data"].get<std::string>())["operation"];
    };
    // The first poll finds the sale still waiting, so the demo customer pays after the start, not
    // at once.
    EXPECT_EQ(state()["state"], "E");
    json done;
    testutil::WaitUntil(
        [&] {
            done = state();
            return done["state"] == "F";
        },
        std::chrono::seconds(10));
    EXPECT_EQ(done["state"], "F");
    // The demo customer paid 15,00 € for 12,50 €, which gives 1500 - 1250 = 250 cents of change.
    EXPECT_EQ(done["totalin"], 1500);
    EXPECT_EQ(done["totalout"], -250);
}

TEST(DeviceSimScenario, AScenarioFileSetsTheMachineUpAtStart) {
    testutil::TempDir dir;
    // The scenario file sets the mode, replaces the users, adds an alert and arms a fault before
    // the first request.
    testutil::WriteFile(dir / "escenario.json", R"({
        "mode": "instant",
        "users": [{"Name": "jefe", "Password": "j", "Permissions": "1111"}],
        "alerts": [{"Source": 4, "Type": 3}],
        "faults": [{"operation": "doTest", "kind": "http500"}]
    })");
    SimProcess sim({"--scenario", (dir / "escenario.json").string()});
    HttpsClient client;
    std::string ws = sim.Base() + "/Tavorix3WS/index.php?operation=";
    // The armed fault answers the first doTest with 500. The second doTest is answered normally by
    // the scenario's user.
    EXPECT_EQ(client.Request(ws + "doTest&name=jefe&password=j").status, 500);
    EXPECT_EQ(client.Request(ws + "doTest&name=jefe&password=j").Json()["code"], 1);
    // The scenario's user list replaces the default one, so admin no longer logs in.
    EXPECT_EQ(client.Request(ws + "doTest&name=admin&password=admin").Json()["code"], -1);
    EXPECT_EQ(client.Request(ws + "getAlerts").Json()["data"][0]["Source"], 4);
    EXPECT_EQ(client.Request(sim.Base() + "/control/state").Json()["mode"], "instant");

    // A scenario with an unknown fault kind makes the simulator exit with status 2. So does an
    // unknown command-line flag. Their messages are discarded.
    testutil::WriteFile(dir / "roto.json",
                        R"({"faults": [{"operation": "doTest", "kind": "meteor"}]})");
    std::string cmd = std::string(TAVORIX_SIM_BIN) + " --port 0 --scenario " +
                      (dir / "roto.json").string() + " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
    EXPECT_EQ(
        WEXITSTATUS(std::system((std::string(TAVORIX_SIM_BIN) + " --bogus 2>/dev/null").c_str())),
        2);
}

namespace {

// The device-form pieces text of a payment by denominations.
std::string PiecesParam(bool bill, int value, int units) {
    // Builds {"piezas":{"pieza":[{"isBillete":..,"valor":..,"nivel":..}]}} with every value as a
    // string. Here nivel carries a number of units: for example (false, 100, 4) is four 1,00 €
    // coins.
    return json{{"piezas",
                 {{"pieza", json::array({{{"isBillete", bill ? "true" : "false"},
                                          {"valor", std::to_string(value)},
                                          {"nivel", std::to_string(units)}}})}}}}
        .dump();
}

// For example 500 gives {"amount":"500"}, an amount in cents sent as a string.
std::string AmountParam(int amount) {
    return R"({"amount":")" + std::to_string(amount) + "\"}";
}

// Recycler and cassette units of each piece, keyed by (bill, value).
using Levels = std::map<std::pair<bool, int>, std::pair<int, int>>;

// Reads /control/state levels into recycler and cassette units keyed by (bill, value). A later
// entry with the same key replaces an earlier one.
Levels LevelsOf(const json& state) {
    Levels levels;
    for (const auto& l : state["levels"])
        levels[{l["bill"], l["value"]}] = {l["recycler"], l["cassette"]};
    return levels;
}

}  // namespace

// Each operation type needs one flag of a 40-character permission string, at a 1-based position.
// Types 18 and 19 share position 31.
TEST_F(InstantDeviceSim, EachOperationTypeNeedsItsPermissionFlag) {
    struct Tipo {
        int type;
        size_t position;
        std::string params;
    };
    const std::vector<Tipo> tipos{
        {1, 5, ""},
        {2, 7, ""},
        {3, 6, AmountParam(500)},
        {4, 4, AmountParam(500)},
        {8, 7, ""},
        {10, 14, ""},
        {11, 21, ""},
        {16, 29, ""},
        {17, 30, AmountParam(500)},
        {18, 31, ""},
        {19, 31, ""},
        {35, 39, ""},  // the closing, started with startBatch
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE("type " + std::to_string(t.type));
        // For type 4 at position 4, only becomes "0001" followed by zeros, and allBut becomes
        // "1110" followed by ones. The user holding only that flag must succeed, and the user
        // holding every other flag must be refused.
        std::string only(40, '0'), allBut(40, '1');
        only[t.position - 1] = '1';
        allBut[t.position - 1] = '0';
        // admin stays in the list because Ask and askBatch below still call with the admin
        // credentials.
        Control("users",
                json::array({{{"Name", "admin"}, {"Password", "admin"}},
                             {{"Name", "solo"}, {"Password", "s"}, {"Permissions", only}},
                             {{"Name", "resto"}, {"Password", "r"}, {"Permissions", allBut}}}));
        auto start = [&](const std::string& user, const std::string& password) {
            std::string credentials = "&name=" + user + "&password=" + password;
            // The closing (type 35) has no startOperation type, so it is started with startBatch.
            if (t.type == 35) return Call("startBatch", credentials, false);
            return Call("startOperation",
                        credentials + "&type=" + std::to_string(t.type) +
                            "&parameters=" + testutil::Encode(t.params) + "&posid=TILL1",
                        false);
        };
        auto refused = start("resto", "r");
        // A refusal for a missing permission always gives -4 with this text.
        EXPECT_EQ(refused["code"], -4) << refused.dump();
        EXPECT_EQ(refused["data"], "El usuario no tiene permiso");
        auto accepted = start("solo", "s");
        ASSERT_EQ(accepted["code"], 1) << accepted.dump();
        std::string id = accepted["data"];
        if (t.type == 35) {
            Call("askBatch", "&batchid=" + id);  // ends the closing
        } else {
            // In instant mode an accepted operation is already finished.
            EXPECT_EQ(Ask(std::stoi(id))["operation"]["state"], "F");
        }
    }
    // The machine's own sales-only user.
    Control("reset");
    // cajero lacks the payment flag (type 3 at position 6), so its payment is refused with -4.
    EXPECT_EQ(Call("startOperation",
                   "&name=cajero&password=cajero&type=3&parameters=" +
                       testutil::Encode(AmountParam(100)) + "&posid=TILL1",
                   false)["code"],
              -4);
}

TEST_F(InstantDeviceSim, APaymentTheMachineCannotMakeIsRefused) {
    // The machine holds 194.00 in coins (50 of each) and 1,700.00 in recycled bills (20 of each).
    constexpr int kHeld = 50 * 388 + 20 * 8500;
    struct Caso {
        std::string what;
        json params;  // control "params" before the payment
        std::string parameters;
        int code;
        std::string text;
    };
    // After reset the payment limit lets 100000 cents through and refuses 100001. Raising it to
    // 10000000 shows the second bound, the recyclers' contents: kHeld passes and kHeld + 1 is
    // refused.
    const std::vector<Caso> casos{
        {"above the payment limit", json::object(), AmountParam(100001), -5,
         "Se ha superado el importe de pago"},
        {"within the limit", json::object(), AmountParam(100000), 1, ""},
        {"a lowered limit",
         {{"payLimit", 5000}},
         AmountParam(5001),
         -5,
         "Se ha superado el importe de pago"},
        {"more than the recyclers hold",
         {{"payLimit", 10000000}},
         AmountParam(kHeld + 1),
         -5,
         "Se ha superado el importe de pago"},
        {"everything the recyclers hold", {{"payLimit", 10000000}}, AmountParam(kHeld), 1, ""},
        {"pieces the recyclers do not hold", json::object(), PiecesParam(true, 20000, 1), -5,
         "Se ha superado el importe de pago"},
        {"more pieces than held", json::object(), PiecesParam(false, 100, 51), -5,
         "Se ha superado el importe de pago"},
        {"a negative amount", json::object(), AmountParam(-5), -3, "Importe incorrecto"},
        {"an amount that is no number", json::object(), R"({"amount":"diez"})", -3,
         "Importe incorrecto"},
    };
    // Each case starts from a reset machine, with its own control params applied before the
    // payment.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        Control("reset");
        if (!c.params.empty()) Control("params", c.params);
        auto r = Call("startOperation",
                      "&type=3&parameters=" + testutil::Encode(c.parameters) + "&posid=TILL1");
        EXPECT_EQ(r["code"], c.code) << r.dump();
        // Accepted payments are not checked for text or trace.
        if (c.code == 1) continue;
        EXPECT_EQ(r["data"], c.text);
        // A refused start must create no operation in the state.
        EXPECT_TRUE(State()["operations"].empty());  // a refused start leaves no trace
    }
}

TEST_F(InstantDeviceSim, MoneyMovesBetweenRecyclersCassettesAndTheOperator) {
    // Recyclers start at 50 coins and 20 bills a piece, deposit levels 40 and 10; the excess
    // is 10 units of every recycled piece, worth 10 * 388 + 10 * 8500.
    constexpr int kExcess = 10 * 388 + 10 * 8500;
    struct Caso {
        std::string what;
        json levels;  // control "levels" before the operation
        int type;
        std::string parameters;
        int totalOut;
        // Units each piece (bill, value) gains in its recycler and its cassette.
        std::map<std::pair<bool, int>, std::pair<int, int>> moved;
    };
    // An unload (type 2) takes 10 of each recycled piece out of the recycler and out of the
    // machine. A transfer (type 8) moves the same 10 units into that piece's cassette.
    std::map<std::pair<bool, int>, std::pair<int, int>> toDeposit, toCassette;
    for (int v : {1, 2, 5, 10, 20, 50, 100, 200}) {
        toDeposit[{false, v}] = {-10, 0};
        toCassette[{false, v}] = {-10, 10};
    }
    for (int v : {500, 1000, 2000, 5000}) {
        toDeposit[{true, v}] = {-10, 0};
        toCassette[{true, v}] = {-10, 10};
    }
    // A "levels" entry without a "bill" field sets the coin of that value. For example value 200
    // is the 2,00 € coin.
    const std::vector<Caso> casos{
        {"payment of four 1.00 coins",
         json::array(),
         3,
         PiecesParam(false, 100, 4),
         -400,
         {{{false, 100}, {-4, 0}}}},
        {"payment of 3.00 with no 2.00 coins",
         json::array({{{"value", 200}, {"recycler", 0}}}),
         3,
         AmountParam(300),
         -300,
         {{{false, 100}, {-3, 0}}}},
        {"unload to the operator", json::array(), 2, "", -kExcess, toDeposit},
        {"transfer into the cassettes", json::array(), 8, "", -kExcess, toCassette},
        {"bill cassette withdrawal",
         json::array({{{"value", 200}, {"cassette", 3}}}),
         10,
         "",
         -(5 * 8500 + 2 * 30000),
         {{{true, 500}, {0, -5}},
          {{true, 1000}, {0, -5}},
          {{true, 2000}, {0, -5}},
          {{true, 5000}, {0, -5}},
          {{true, 10000}, {0, -2}},
          {{true, 20000}, {0, -2}}}},
        {"coin cassette withdrawal",
         json::array({{{"value", 200}, {"cassette", 3}}}),
         11,
         "",
         -600,
         {{{false, 200}, {0, -3}}}},
        {"a sale paid with a bill the full recycler cannot take",
         json::array({{{"value", 2000}, {"bill", true}, {"recycler", 40}}}),
         4,
         AmountParam(1250),
         -750,
         {{{true, 2000}, {0, 1}},
          {{true, 500}, {-1, 0}},
          {{false, 200}, {-1, 0}},
          {{false, 50}, {-1, 0}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        Control("reset");
        Control("levels", c.levels);
        // A sale needs a scripted customer to pay 20,00 €, even in instant mode.
        if (c.type == 4) Control("customer", {{"pays", 2000}});
        // Read after the levels are set, so only what the operation moves is compared.
        Levels before = LevelsOf(State());
        auto r = Call("startOperation", "&type=" + std::to_string(c.type) + "&parameters=" +
                                            testutil::Encode(c.parameters) + "&posid=TILL1");
        ASSERT_EQ(r["code"], 1) << r.dump();
        auto op = Ask(std::stoi(r["data"].get<std::string>()))["operation"];
        EXPECT_EQ(op["state"], "F");
        EXPECT_EQ(op["totalout"], c.totalOut);
        Levels after = LevelsOf(State());
        // Each piece not named in moved must keep both its recycler and its cassette levels.
        for (const auto& [key, units] : before) {
            auto expected = c.moved.count(key) ? c.moved.at(key) : std::pair{0, 0};
            EXPECT_EQ(after[key].first - units.first, expected.first)
                << "recycler of " << key.second << (key.first ? " bill" : " coin");
            EXPECT_EQ(after[key].second - units.second, expected.second)
                << "cassette of " << key.second << (key.first ? " bill" : " coin");
        }
    }
}

TEST_F(DeviceSim, AClosingTransfersWithdrawsNetsAndQueuesItsReport) {
    // 2.00 coins below their deposit level (30 of 40) and three in the cassette.
    Control("levels", json::array({{{"value", 200}, {"recycler", 30}, {"cassette", 3}}}));
    Call("askPendingOperations", "&terminal=TILL1&importManualOperations=false");
    // The closing is driven by control calls: the transfer of excess into the cassettes, then the
    // withdrawal and end.
    int batch = std::stoi(Call("startBatch")["data"].get<std::string>());
    Control("batch-transfer");
    Control("finish-batch");
    auto doc = json::parse(
        Call("askBatch", "&batchid=" + std::to_string(batch))["data"].get<std::string>());
    // Transferred: 10 of each recycled piece above its deposit level, but no 2.00 coin.
    EXPECT_EQ(doc["batch"]["amounttransferred"], 10 * 188 + 10 * 8500);
    // Withdrawn: every cassette, with what was transferred into it.
    EXPECT_EQ(doc["batch"]["amountout"], 10 * 188 + 3 * 200 + 15 * 8500 + 2 * 30000);
    EXPECT_EQ(doc["batch"]["status"], "F");
    // Netted as the link program nets a batch, units into the cassette against units out of
    // the recycler, the transfers vanish and what is left out is exactly what was withdrawn.
    int nettedOut = 0, nettedIn = 0;
    for (const auto& device : doc["devices"]) {
        // p is a copy, and only locals are changed. For a 1,00 € coin there are 10 units out of
        // the recycler (-10) and 10 units into the cassette. The loop pairs them down to 0 and 0,
        // leaving |-10 + 0| × 100 = 1000 cents out from the cassette.
        for (auto p : device["pieces"]) {
            int inCassette = p["unitsincassette"], outRecycler = p["unitsoutrecycler"];
            while (inCassette > 0 && outRecycler != 0) --inCassette, ++outRecycler;
            nettedIn += (inCassette + p["unitsinrecycler"].get<int>()) * p["value"].get<int>();
            nettedOut +=
                std::abs(p["unitsoutcassette"].get<int>() + outRecycler) * p["value"].get<int>();
        }
    }
    EXPECT_EQ(nettedIn, 0);
    EXPECT_EQ(nettedOut, doc["batch"]["amountout"]);
    for (const auto& [key, units] : LevelsOf(State())) {
        EXPECT_EQ(units.second, 0) << "cassette of " << key.second;
        if (key.second >= 10000) continue;  // not recycled
        // Recycled bills end at their deposit level of 10 and coins at 40. The 2,00 € coin stays
        // at 30, since a closing moves nothing that is below its deposit level.
        EXPECT_EQ(units.first, key.first ? 10 : key.second == 200 ? 30 : 40) << key.second;
    }

    auto reports = Call("getPendingPrintReports", "&posid=TILL1&gettavorixreports=0")["data"];
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["ReportType"], 35);
    std::string text = reports[0]["Contents"];
    EXPECT_NE(text.find("Lote " + std::to_string(batch)), std::string::npos) << text;
    EXPECT_NE(text.find("Retirado 1899,80"), std::string::npos) << text;
    // The report lists what is missing to reach the deposit level: 40 - 30 = 10 coins of 2,00 €.
    EXPECT_NE(text.find("CARGA PENDIENTE\n  2,00 x 10\n"), std::string::npos) << text;

    // A level adjustment on the machine's screen: a transfer for the terminal to import and a
    // ticket of what is still missing.
    Control("levels", json::array({{{"value", 100}, {"recycler", 45}}}));
    Control("adjust-levels");
    auto pending = json::parse(
        Call("askPendingOperations", "&terminal=TILL1&importManualOperations=false")["data"]
            .get<std::string>());
    ASSERT_EQ(pending.size(), 1u);
    auto adjusted = Ask(pending[0]["OperationId"])["operation"];
    EXPECT_EQ(adjusted["type"], 8);
    EXPECT_EQ(adjusted["totalout"], -500);
    reports = Call("getPendingPrintReports", "&posid=TILL1&gettavorixreports=0")["data"];
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1]["ReportType"], 1000);
    EXPECT_NE(reports[1]["Contents"].get<std::string>().find("2,00 x 10"), std::string::npos);
    // Reports are for their terminal only.
    EXPECT_TRUE(Call("getPendingPrintReports", "&posid=OTRA&gettavorixreports=0")["data"].empty());
}

TEST_F(DeviceSim, ChangeIsPaidOutOverTimeAsAPollerSeesIt) {
    // Change goes out one piece every 100 ms, so polling can see each step.
    Control("payout", {{"step_ms", 100}});
    int id = StartSale(1250);
    Control("insert", {{"amount", 2000}});  // 7.50 back: a 5.00 bill, then 2.00 and 0.50
    struct Poll {
        std::string state;
        // validator is device type 1 (the coin validator) and billRecycler is device type 3.
        int totalOut, validator, billRecycler;
    };
    std::vector<Poll> polls;
    testutil::WaitUntil(
        [&] {
            auto doc = Ask(id);
            polls.push_back({doc["operation"]["state"], doc["operation"]["totalout"],
                             DeviceState(doc, 1), DeviceState(doc, 3)});
            // The poll ends only after the change bill has been taken and the bill recycler is
            // back to state 0.
            return polls.back().state == "F" && polls.back().billRecycler == 0;
        },
        std::chrono::seconds(10));
    ASSERT_FALSE(polls.empty());
    EXPECT_EQ(polls.back().totalOut, -750);
    auto seen = [&](auto condition) { return std::any_of(polls.begin(), polls.end(), condition); };
    // Paid in full but still running while the change goes out, piece by piece.
    EXPECT_TRUE(seen([](const Poll& p) { return p.state == "E" && p.totalOut == 0; }));
    EXPECT_TRUE(seen([](const Poll& p) { return p.state == "E" && p.totalOut == -500; }));
    EXPECT_TRUE(seen([](const Poll& p) { return p.state == "E" && p.totalOut == -700; }));
    // The bill recycler busy (4) while the bill is counted and given, then waiting for the
    // customer to take the bill (11), also after the operation has finished.
    EXPECT_TRUE(seen([](const Poll& p) { return p.state == "E" && p.billRecycler == 4; }));
    EXPECT_TRUE(seen([](const Poll& p) { return p.state == "F" && p.billRecycler == 11; }));
    // The coin validator takes no coins in this sale, so it is never busy.
    EXPECT_FALSE(seen([](const Poll& p) { return p.validator == 4; }));
    // totalout never rises between polls: change already given is never taken back.
    for (size_t i = 1; i < polls.size(); ++i)
        EXPECT_LE(polls[i].totalOut, polls[i - 1].totalOut) << "money came back at poll " << i;

    // A sale whose change is being paid cannot be cancelled any more.
    Control("payout", {{"step_ms", 5000}});
    int paying = StartSale(100);
    Control("insert", {{"amount", 500}});
    auto refused = Call("finishOperation", "&operationId=" + std::to_string(paying) + "&type=3");
    EXPECT_EQ(refused["code"], -1);
    EXPECT_EQ(Ask(paying)["operation"]["canceled"], "0");
    // Device type 2, the coin recycler, is busy (state 4).
    EXPECT_EQ(DeviceState(Ask(paying), 2), 4);  // the coin recycler is giving the change
    // finish-operation completes the payout at once, so all 400 cents show as given.
    Control("finish-operation");
    EXPECT_EQ(Ask(paying)["operation"]["totalout"], -400);
}

TEST_F(InstantDeviceSim, PaymentsAreRoundedUnlessPayRoundingIsDisabled) {
    Control("rounding", {{"step", 5}, {"favour_customer", true}});
    auto pay = [&](int amount) {
        auto r = Call("startOperation",
                      "&type=3&parameters=" + testutil::Encode(AmountParam(amount)) + "&posid=T");
        return Ask(std::stoi(r["data"].get<std::string>()))["operation"];
    };
    // For a payment the customer's favour is upward: 10,03 € becomes 10,05 €.
    auto rounded = pay(1003);  // in the customer's favour: up
    EXPECT_EQ(rounded["totalrounded"], 1005);
    EXPECT_EQ(rounded["roundValue"], 2);
    EXPECT_EQ(rounded["totalout"], -1005);
    // The parameter is read when each payment starts, so setting it back to 0 restores rounding
    // for later payments.
    Call("setTavorixParam", "&param=disablePayRounding&value=1");
    auto exact = pay(1003);
    EXPECT_EQ(exact["totalrounded"], 1003);
    EXPECT_EQ(exact["roundValue"], 0);
    EXPECT_EQ(exact["totalout"], -1003);
    Call("setTavorixParam", "&param=disablePayRounding&value=0");
    Control("rounding", {{"step", 5}, {"favour_customer", false}});
    // Against the customer, 10,03 € rounds down to 10,00 €.
    EXPECT_EQ(pay(1003)["totalout"], -1000);
}

namespace {

// Runs a shell command to its end; returns its exit status and what it wrote to stdout.
std::pair<int, std::string> RunCommand(const std::string& command) {
    std::string out;
    // Reads the command's stdout until end of file. The exit status comes from pclose, decoded
    // with WEXITSTATUS.
    FILE* p = ::popen(command.c_str(), "r");
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    return {WEXITSTATUS(::pclose(p)), out};
}

// Runs the simulator's command line to its end, with what it wrote to stdout and stderr.
std::pair<int, std::string> RunSimulator(const std::string& arguments) {
    // 2>&1 puts stderr into the captured text, where the messages about ports and hosts appear.
    return RunCommand(std::string(TAVORIX_SIM_BIN) + " " + arguments + " 2>&1");
}

}  // namespace

TEST(DeviceSimServer, PortsAddressesAndTheHelp) {
    SimProcess sim;
    // The port is already held by this test's simulator, so the second one exits with status 1.
    auto [inUse, inUseText] = RunSimulator("--port " + std::to_string(sim.Port()));
    EXPECT_EQ(inUse, 1) << inUseText;
    EXPECT_NE(inUseText.find("cannot listen"), std::string::npos) << inUseText;
    // Beyond loopback the simulator warns first (and here the port is taken as well).
    auto [wide, wideText] = RunSimulator("--host 0.0.0.0 --port " + std::to_string(sim.Port()));
    EXPECT_EQ(wide, 1);
    EXPECT_NE(wideText.find("warning: listening on 0.0.0.0"), std::string::npos) << wideText;
    HttpsClient client;
    EXPECT_EQ(client
                  .Request(sim.Base() +
                           "/Tavorix3WS/index.php?operation=doTest&name=admin&password=admin")
                  .Json()["code"],
              1);  // the first simulator still answers alone

    // The help ends with the web-service operations, one a line: 24 that the server knows.
    auto [help, helpText] = RunSimulator("--help");
    EXPECT_EQ(help, 0);
    const std::string heading = "Web-service operations:\n";
    auto listed = helpText.find(heading);
    ASSERT_NE(listed, std::string::npos) << helpText;
    // Each line after the heading is one operation name, indented.
    std::istringstream lines(helpText.substr(listed + heading.size()));
    std::set<std::string> operations;
    for (std::string line; std::getline(lines, line);) {
        std::string op = line.substr(line.find_first_not_of(' '));
        operations.insert(op);
        // Sent without credentials. Any answer other than the unknown-operation text proves that
        // the name is known.
        auto r = client.Request(sim.Base() + "/Tavorix3WS/index.php?operation=" + op);
        EXPECT_EQ(r.body.find("Operación desconocida"), std::string::npos) << op << r.body;
    }
    EXPECT_EQ(operations.size(), 24u);
    // The check above tells known names from unknown ones.
    EXPECT_NE(client.Request(sim.Base() + "/Tavorix3WS/index.php?operation=nope")
                  .body.find("Operación desconocida"),
              std::string::npos);
}

TEST(DeviceSimServer, ControlCallsLikeAPersonTypesThem) {
    // Keeps only the last 3 web-service requests in the log.
    SimProcess sim({"--request-log", "3"});
    // curl -X POST .../control/reset: a POST with no body and no length.
    CURL* curl = curl_easy_init();
    std::string url = sim.Base() + "/control/reset", body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // A custom POST with no POSTFIELDS sends neither a body nor a length, the same as typing curl
    // -X POST.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "POST");
    // The simulator's certificate is not verified, and NOPROXY "*" keeps proxy settings from the
    // environment out of the way.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* out) {
            static_cast<std::string*>(out)->append(p, s * n);
            return s * n;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    EXPECT_EQ(status, 200) << body;
    EXPECT_EQ(body, "{}");

    HttpsClient client;
    // A fault for a misspelled operation is refused with 400. The body names the bad name and
    // suggests askOperation, which appears as a quoted name inside the JSON text.
    auto fault = client.Request(sim.Base() + "/control/faults", "POST",
                                R"({"operation":"askOperatoin","kind":"empty"})");
    EXPECT_EQ(fault.status, 400);
    EXPECT_NE(fault.body.find("askOperatoin"), std::string::npos) << fault.body;
    EXPECT_NE(fault.body.find("askOperation\\\""), std::string::npos) << fault.body;

    // The request log keeps the last N requests only.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(client
                      .Request(sim.Base() +
                               "/Tavorix3WS/index.php?operation=getAlerts&n=" + std::to_string(i))
                      .status,
                  200);
    auto log = sim.Requests();
    ASSERT_EQ(log.size(), 3u);
    // Of the five calls with n = 0..4, the log of 3 keeps n = 2, 3 and 4, oldest first.
    EXPECT_EQ(log[0]["params"]["n"], "2");
    EXPECT_EQ(log[2]["params"]["n"], "4");
}

namespace {

// Headless Chromium driven over its DevTools pipe (fd 3 in, fd 4 out, messages ended by NUL):
// opens pages, fills inputs and presses buttons as a person would.
class Browser {
  public:
    // If a pipe cannot be made, the object is left with no process and descriptors of -1, so every
    // later call fails and returns empty answers.
    Browser() {
        int toChrome[2], fromChrome[2];
        if (::pipe(toChrome) != 0 || ::pipe(fromChrome) != 0) return;
        std::vector<std::string> args{"chromium",
                                      "--headless",
                                      "--no-sandbox",
                                      "--disable-gpu",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-sync",
                                      "--disable-component-update",
                                      "--ignore-certificate-errors",
                                      "--user-data-dir=" + profile_.path().string(),
                                      "--remote-debugging-pipe",
                                      "about:blank"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, fd 3 is the read end of toChrome and fd 4 the write end of fromChrome. The
        // browser's stderr is discarded.
        posix_spawn_file_actions_adddup2(&actions, toChrome[0], 3);
        posix_spawn_file_actions_adddup2(&actions, fromChrome[1], 4);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "chromium", &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChrome[0]);
        ::close(fromChrome[1]);
        out_ = toChrome[1];
        in_ = fromChrome[0];
    }
    // Closing the pipes first and then sending SIGTERM ends the browser. waitpid reaps it so no
    // zombie is left.
    ~Browser() {
        ::close(out_);
        ::close(in_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Opens a page in a new tab; false when the browser does not answer.
    bool Open(const std::string& url) {
        // Each call opens a new tab. Attaching with flatten gives a session id that Evaluate adds
        // to its messages, and a later Open replaces it.
        auto target = Send("Target.createTarget", {{"url", url}});
        if (!target.contains("result")) return false;
        auto attached = Send("Target.attachToTarget",
                             {{"targetId", target["result"]["targetId"]}, {"flatten", true}});
        session_ = attached["result"].value("sessionId", "");
        return !session_.empty();
    }
    json Evaluate(const std::string& expression) {
        // returnByValue puts the result's value in result.result.value. An undefined result or a
        // failed call gives null.
        auto r = Send("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}},
                      session_);
        return r["result"]["result"].value("value", json());
    }
    std::string Text() {
        auto text = Evaluate("document.body ? document.body.innerText : ''");
        return text.is_string() ? text.get<std::string>() : "";
    }
    // Waits for a button with exactly this text and presses it.
    bool Press(const std::string& text) {
        // json(text).dump() turns the text into a quoted, escaped JavaScript string literal.
        std::string find =
            "[...document.querySelectorAll('button')].find(b => b.textContent.trim() === " +
            json(text).dump() + ")";
        // Waits up to 10 s for the button to exist before clicking it through script.
        if (!testutil::WaitUntil([&] { return Evaluate("!!" + find) == true; },
                                 std::chrono::seconds(10)))
            return false;
        Evaluate(find + ".click()");
        return true;
    }
    bool Fill(const std::string& id, const std::string& value) {
        std::string field = "document.getElementById(" + json(id).dump() + ")";
        if (!testutil::WaitUntil([&] { return Evaluate("!!" + field) == true; },
                                 std::chrono::seconds(10)))
            return false;
        // The value is assigned directly to the element found by id, after waiting up to 10 s for
        // it to appear.
        Evaluate(field + ".value = " + json(value).dump());
        return true;
    }
    // Waits until the page shows the text.
    bool Shows(const std::string& text) {
        // Retries for up to 10 s against the page's visible text, so text that appears after the
        // page answers a request is still found.
        return testutil::WaitUntil([&] { return Text().find(text) != std::string::npos; },
                                   std::chrono::seconds(10));
    }

  private:
    json Send(const std::string& method, const json& params, const std::string& session = "") {
        // Ids rise with each message, so an answer is matched to the command that was just sent.
        json message{{"id", ++lastId_}, {"method", method}, {"params", params}};
        if (!session.empty()) message["sessionId"] = session;
        // DevTools pipe messages end with a NUL byte.
        std::string bytes = message.dump() + '\0';
        if (::write(out_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return json::object();
        for (;;) {
            auto end = buffer_.find('\0');
            while (end == std::string::npos) {
                pollfd p{in_, POLLIN, 0};
                char chunk[65536];
                // Waits up to 30 s for data. A timeout, an error or end of file makes Send return
                // an empty object.
                ssize_t n = ::poll(&p, 1, 30000) == 1 ? ::read(in_, chunk, sizeof chunk) : -1;
                if (n <= 0) return json::object();
                buffer_.append(chunk, n);
                end = buffer_.find('\0');
            }
            json answer = json::parse(buffer_.substr(0, end), nullptr, false);
            // Bytes after the NUL stay in buffer_ for the next message.
            buffer_.erase(0, end + 1);
            // Events and answers with other ids are dropped, and reading goes on.
            if (answer.value("id", 0) == lastId_) return answer;
        }
    }

    testutil::TempDir profile_;
    pid_t pid_ = -1;
    int out_ = -1, in_ = -1, lastId_ = 0;
    std::string buffer_, session_;
};

}  // namespace

TEST(DeviceSimPages, AnOperatorWorksThePagesWithTheButtons) {
    // Skips the test when no chromium binary is on PATH.
    if (std::system("command -v chromium >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no chromium to press the buttons";
    // One simulator serves all three sessions, so the load made in the first session is still in
    // the machine when the closing runs.
    SimProcess sim;
    const std::string web = sim.Base() + "/Tavorix3Web/index.html#/";
    HttpsClient client;
    auto state = [&] { return client.Request(sim.Base() + "/control/state").Json(); };
    {
        SCOPED_TRACE("sign in, then a load: insert money and finish");
        Browser b;
        // posid in the query ties what the pages do to terminal TILL1.
        ASSERT_TRUE(b.Open(web + "login?posid=TILL1"));
        ASSERT_TRUE(b.Fill("u", "admin") && b.Fill("p", "admin") && b.Press("Entrar"));
        ASSERT_TRUE(b.Press("Carga"));
        // Each button inserts that bill into the running load, and the page shows the running
        // total.
        ASSERT_TRUE(b.Press("+ 5,00 €") && b.Shows("Introducido: 5,00 €"));
        ASSERT_TRUE(b.Press("+ 10,00 €") && b.Shows("Introducido: 15,00 €"));
        ASSERT_TRUE(b.Press("Finalizar") && b.Shows("No hay ninguna operación en curso"));
        // The load is the first operation in the state: type 1, with 15,00 € in, tagged with the
        // terminal and the user.
        auto load = state()["operations"][0];
        EXPECT_EQ(load["type"], 1);
        EXPECT_EQ(load["totalin"], 1500);
        EXPECT_EQ(load["posid"], "TILL1");
        EXPECT_EQ(load["user"], "admin");
    }
    {
        SCOPED_TRACE("the machine's refusal shows on the page");
        Browser b;
        ASSERT_TRUE(b.Open(web + "menu?username=cajero&password=cajero&posid=TILL1"));
        ASSERT_TRUE(b.Press("Cierre de caja"));
        // cajero lacks the closing's permission flag, and the machine's refusal text appears on
        // the page.
        EXPECT_TRUE(b.Shows("El usuario no tiene permiso"));
    }
    {
        SCOPED_TRACE("a closing: transfer, withdraw, finish");
        Browser b;
        ASSERT_TRUE(b.Open(web + "menu?username=admin&password=admin&posid=TILL1"));
        ASSERT_TRUE(b.Press("Cierre de caja"));
        ASSERT_TRUE(b.Press("Traspasar excedente a casetes"));
        ASSERT_TRUE(b.Press("Retirar casetes") && b.Press("Finalizar cierre"));
        EXPECT_TRUE(b.Shows("finalizado"));
        // 888,80 transferred plus the 1.025,00 the cassettes held, and the 5,00 + 10,00 bills
        // the load put into the recyclers above their deposit levels.
        EXPECT_EQ(state()["batches"][0]["amountout"], 88880 + 102500 + 1500);
    }
}

TEST(DeviceSimPages, EachPageShowsTheMachineInARealBrowser) {
    if (std::system("command -v chromium >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no chromium to render the pages";
    SimProcess sim;
    const std::string web = sim.Base() + "/Tavorix3Web/index.html#/";
    const std::string signedIn = "username=admin&password=admin&posid=TILL1";
    HttpsClient client;
    auto ws = [&](const std::string& call) {
        return client
            .Request(sim.Base() +
                     "/Tavorix3WS/index.php?name=admin&password=admin&operation=" + call)
            .Json();
    };
    Browser b;
    // A fatal ASSERT inside this lambda returns from the lambda only, so the pages after it are
    // still checked.
    auto expectPage = [&](const std::string& page, const std::vector<std::string>& shows) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(b.Open(web + page));
        for (const auto& text : shows) EXPECT_TRUE(b.Shows(text)) << text << "\n" << b.Text();
    };
    expectPage("login", {"Tavorix - Acceso", "Entrar"});
    expectPage("menu?" + signedIn, {"Usuario admin", "Retirada", "Cierre de caja"});
    expectPage("menu?username=admin&password=mal&posid=TILL1",
               {"Usuario o contraseña incorrectos", "Acceso"});
    // The recyclers hold 888,80 above their deposit levels.
    expectPage("leveladjust?" + signedIn, {"888,80 €", "Ajustar niveles"});
    expectPage("diagnosis/true?" + signedIn, {"Operativo", "3.4.2-sim"});

    ws("startOperation&type=4&parameters=" + testutil::Encode(R"({"amount":"1250"})") +
       "&posid=TILL1");
    // The sale started just before is shown on the customer's page. It is cancelled so the unload
    // can start.
    expectPage("splash/true", {"12,50 €", "Introduzca el dinero", "+ 5,00 €", "Cancelar"});
    sim.Control("cancel-operation");

    // The unload is still running on the first visit and finished on the second, after the
    // finish-operation control call.
    std::string unload = ws("startOperation&type=2&parameters=&posid=TILL1")["data"];
    expectPage("unload/" + unload + "/true?" + signedIn, {"Retirada", "A mover: 888,80 €"});
    sim.Control("finish-operation");
    expectPage("unload/" + unload + "/true?" + signedIn, {"finalizada", "Movido: 888,80 €"});

    std::string batch = ws("startBatch")["data"];
    expectPage("closingcash?" + signedIn + "&batchid=" + batch,
               {"lote " + batch, "en curso", "Retirar casetes"});
    sim.Control("finish-batch");  // the cassettes: 5 of each recycled bill, 2 of the others
    // 5 × 8500 + 2 × 30000 = 102500 cents, which is 1025,00 €.
    expectPage("closingcash?" + signedIn + "&batchid=" + batch,
               {"finalizado", "Retirado: 1025,00 €"});
}
