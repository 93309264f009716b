#include <gtest/gtest.h>

#include <set>

#include "tests/SimProcess.h"

using nlohmann::json;
using testutil::HttpsClient;
using testutil::SimProcess;

namespace {

class DeviceSim : public ::testing::Test {
  protected:
    explicit DeviceSim(std::vector<std::string> args = {}) : sim(std::move(args)) {}

    // One web-service call with the admin credentials unless the parameters carry their own.
    json Call(const std::string& op, const std::string& params = "", bool credentials = true) {
        auto r = Raw(op, params, credentials);
        EXPECT_EQ(r.curl, CURLE_OK) << op;
        EXPECT_EQ(r.status, 200) << op;
        return r.Json();
    }
    testutil::HttpResult Raw(const std::string& op, const std::string& params = "",
                             bool credentials = true) {
        std::string url = sim.Base() + "/Tavorix3WS/index.php?operation=" + op +
                          (credentials ? "&name=admin&password=admin" : "") + params;
        return client.Request(url);
    }
    json Control(const std::string& verb, const json& body = json::object()) {
        auto r = client.Request(sim.Base() + "/control/" + verb, "POST", body.dump());
        EXPECT_EQ(r.status, 200) << verb << ": " << r.body;
        return r.Json();
    }
    json State() { return client.Request(sim.Base() + "/control/state").Json(); }
    // The askOperation document of an operation.
    json Ask(int id) {
        return json::parse(
            Call("askOperation", "&operationId=" + std::to_string(id))["data"].get<std::string>());
    }
    int StartSale(int amount) {
        auto r = Call("startOperation",
                      "&type=4&parameters=" +
                          testutil::Encode(R"({"amount":")" + std::to_string(amount) + "\"}") +
                          "&posid=TILL1");
        EXPECT_EQ(r["code"], 1) << r.dump();
        return std::stoi(r["data"].get<std::string>());
    }
    static const json* Piece(const json& doc, int deviceType, int value) {
        for (const auto& d : doc["devices"])
            if (d["type"] == deviceType)
                for (const auto& p : d["pieces"])
                    if (p["value"] == value) return &p;
        return nullptr;
    }

    SimProcess sim;
    HttpsClient client;
};

class InstantDeviceSim : public DeviceSim {
  protected:
    InstantDeviceSim() : DeviceSim({"--mode", "instant"}) {}
};

}  // namespace

TEST_F(InstantDeviceSim, EveryOperationAnswersWithItsEnvelope) {
    int sale = StartSale(500);
    enum Shape { Text, Object, Array, TextDocument };
    struct Caso {
        std::string op, params;
        bool credentials;
        Shape shape;
    };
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
    for (const auto& c : casos) {
        SCOPED_TRACE(c.op + c.params);
        auto r = Call(c.op, c.params, c.credentials);
        EXPECT_EQ(r["code"], 1) << r.dump();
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
                EXPECT_FALSE(json::parse(r["data"].get<std::string>()).is_discarded());
                break;
        }
    }
    EXPECT_EQ(
        Call("haveLevels",
             "&levels=" +
                 testutil::Encode(
                     R"({"piezas":{"pieza":[{"isBillete":"true","valor":"20000","nivel":"1"}]}})") +
                 "&posid=X")["data"],
        "0");
    EXPECT_EQ(Call("login", "&name=cajero&password=cajero", false)["data"]["Permissions"]
                  .get<std::string>()[3],
              '1');
    auto d = Call("getDiagnosis", "", false)["data"];
    EXPECT_EQ(d["WithError"], false);
}

TEST_F(DeviceSim, ASaleWaitsForTheCustomerThenGivesChange) {
    int id = StartSale(1250);
    Call("acknowledgeOperationId", "&operationId=" + std::to_string(id));
    auto running = Ask(id);
    EXPECT_EQ(running["operation"]["state"], "E");
    EXPECT_EQ(json::parse(Call("askOperationExecuting")["data"].get<std::string>())["OperationId"],
              id);
    EXPECT_EQ(
        Call("startOperation",
             "&type=3&parameters=" + testutil::Encode(R"({"amount":"100"})") + "&posid=X")["code"],
        -2);

    Control("insert", {{"amount", 1000}});
    EXPECT_EQ(Ask(id)["operation"]["state"], "E");
    Control("insert", {{"amount", 1000}});
    auto done = Ask(id);
    EXPECT_EQ(done["operation"]["state"], "F");
    EXPECT_EQ(done["operation"]["totalin"], 2000);
    EXPECT_EQ(done["operation"]["totalout"], -750);
    EXPECT_EQ(done["operation"]["canceled"], "0");
    EXPECT_EQ(done["operation"]["posid"], "TILL1");
    const json* thousand = Piece(done, 3, 1000);
    ASSERT_TRUE(thousand);
    EXPECT_EQ((*thousand)["unitsinrecycler"], 2);
    EXPECT_EQ((*thousand)["finishlevelrecycler"], (*thousand)["startlevelrecycler"].get<int>() + 2);
    const json* fiveHundred = Piece(done, 3, 500);
    EXPECT_EQ((*fiveHundred)["unitsoutrecycler"], -1);
    EXPECT_EQ(Call("askOperationExecuting")["code"], -1);
    // Ended operations of this terminal wait for import until marked.
    auto pending = [&] {
        return json::parse(
            Call("askPendingOperations", "&terminal=TILL1&importManualOperations=false")["data"]
                .get<std::string>());
    };
    EXPECT_EQ(pending(), json::parse("[{\"OperationId\":" + std::to_string(id) + "}]"));
    Call("setOperationImported", "&operationId=" + std::to_string(id));
    EXPECT_TRUE(pending().empty());
}

TEST_F(DeviceSim, RoundingChangeShortageAndCancellation) {
    Control("rounding", {{"step", 5}, {"favour_customer", true}});
    Control("change", {{"limit", 100}});
    int id = StartSale(1003);
    Control("insert", {{"amount", 2000}});
    auto op = Ask(id)["operation"];
    EXPECT_EQ(op["totalrounded"], 1000);
    EXPECT_EQ(op["roundValue"], -3);
    EXPECT_EQ(op["totalout"], -100);
    EXPECT_EQ(op["amountchangenotavailable"], 900);

    int cancelled = StartSale(800);
    Control("insert", {{"amount", 500}});
    EXPECT_EQ(
        Call("finishOperation", "&operationId=" + std::to_string(cancelled) + "&type=3")["code"],
        1);
    op = Ask(cancelled)["operation"];
    EXPECT_EQ(op["state"], "F");
    EXPECT_EQ(op["canceled"], "1");
    EXPECT_EQ(op["totalout"], -500);
    EXPECT_NE(Call("askOperation", "&operationId=" + std::to_string(cancelled))["data"]
                  .get<std::string>()
                  .find(R"("canceled":"1")"),
              std::string::npos);
    EXPECT_EQ(Ask(99999)["operation"]["state"], "I");
}

TEST_F(DeviceSim, PaymentsCassettesAndTheClosingBatchMoveTheLevels) {
    auto levels = [&] { return json::parse(Call("askActualLevel")["data"].get<std::string>()); };
    auto start =
        Call("startOperation",
             "&type=3&parameters=" + testutil::Encode(R"({"amount":"700"})") + "&posid=TILL1");
    int pay = std::stoi(start["data"].get<std::string>());
    auto op = Ask(pay)["operation"];
    EXPECT_EQ(op["state"], "F");
    EXPECT_EQ(op["totalout"], -700);

    int cassetteValue = 0;
    for (const auto& l : levels())
        cassetteValue += l["LevelCassette"].get<int>() * l["Value"].get<int>();
    ASSERT_GT(cassetteValue, 0);
    int batch = std::stoi(Call("startBatch")["data"].get<std::string>());
    EXPECT_EQ(Call("startBatch")["code"], -2);
    auto ask = [&] {
        return json::parse(
            Call("askBatch", "&batchid=" + std::to_string(batch))["data"].get<std::string>());
    };
    EXPECT_EQ(ask()["batch"]["status"], "E");
    Control("finish-batch");
    auto closed = ask();
    EXPECT_EQ(closed["batch"]["status"], "F");
    EXPECT_EQ(closed["batch"]["amountout"], cassetteValue);
    for (const auto& l : levels()) EXPECT_EQ(l["LevelCassette"], 0);
    EXPECT_EQ(Piece(closed, 3, 1000)->at("unitsoutcassette"), -5);
}

TEST_F(DeviceSim, InjectedFaultsChangeTheAnswer) {
    int id = StartSale(100);
    std::string ask = "&operationId=" + std::to_string(id);
    auto fault = [&](const std::string& op, json f) {
        f["operation"] = op;
        Control("faults", f);
    };
    fault("doTest", {{"kind", "http500"}});
    EXPECT_EQ(Raw("doTest").status, 500);
    fault("doTest", {{"kind", "empty"}, {"times", 2}});
    EXPECT_EQ(Raw("doTest").body, "");
    EXPECT_EQ(Raw("doTest").body, "");
    EXPECT_EQ(Call("doTest")["code"], 1);  // the fault was used up
    fault("doTest", {{"kind", "invalidJson"}});
    EXPECT_TRUE(json::parse(Raw("doTest").body, nullptr, false).is_discarded());
    fault("askOperation", {{"kind", "wrongType"}});
    EXPECT_TRUE(Call("askOperation", ask)["data"].is_object());
    fault("getAlerts", {{"kind", "wrongType"}});
    EXPECT_TRUE(Call("getAlerts", "", false)["data"].is_string());
    fault("startOperation", {{"kind", "code"}, {"code", -2}, {"data", "ocupado"}});
    auto refused = Call("startOperation", "&type=4&parameters=%7B%7D&posid=X");
    EXPECT_EQ(refused["code"], -2);
    EXPECT_EQ(refused["data"], "ocupado");
    fault("doTest", {{"kind", "delay"}, {"ms", 300}});
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Call("doTest")["code"], 1);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
    fault("doTest", {{"kind", "close"}});
    EXPECT_NE(Raw("doTest").curl, CURLE_OK);
    fault("askOperation", {{"kind", "roundNull"}});
    EXPECT_NE(Call("askOperation", ask)["data"].get<std::string>().find(R"("roundValue":null)"),
              std::string::npos);
    fault("askOperation", {{"kind", "stateI"}, {"times", 2}});
    EXPECT_EQ(Ask(id)["operation"]["state"], "I");
    EXPECT_EQ(Ask(id)["operation"]["state"], "I");
    EXPECT_EQ(Ask(id)["operation"]["state"], "E");
    fault("askOperation", {{"kind", "billState11"}});
    for (const auto& d : Ask(id)["devices"]) {
        if (d["type"] != 3) continue;
        EXPECT_EQ(d["state"], 11);
    }
    EXPECT_EQ(
        client
            .Request(sim.Base() + "/control/faults", "POST", R"({"operation":"x","kind":"bogus"})")
            .status,
        400);
}

TEST_F(DeviceSim, BadRequestsGetAFailureCodeAndAText) {
    struct Caso {
        std::string op, params;
        bool credentials;
    };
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
    EXPECT_EQ(
        Call("startOperation",
             "&type=4&parameters=" + testutil::Encode(R"({"amount":"-5"})") + "&posid=X")["code"],
        -3);
    EXPECT_EQ(client.Request(sim.Base() + "/control/nope", "POST", "{}").status, 400);
    EXPECT_EQ(client.Request(sim.Base() + "/control/insert", "POST", "{}").status,
              400);  // nothing running
}

TEST_F(DeviceSim, QueryValuesMayBeRawOrPercentEncoded) {
    Control(
        "users",
        json::array({{{"Name", "caja 1"}, {"Password", "p&ss#w=rd"}, {"Permissions", "1111"}}}));
    auto r = client.Request(
        sim.Base() + "/Tavorix3WS/index.php?operation=doTest&name=" + testutil::Encode("caja 1") +
        "&password=" + testutil::Encode("p&ss#w=rd"));
    EXPECT_EQ(r.Json()["code"], 1);
    r = client.Request(
        sim.Base() + "/Tavorix3WS/index.php?operation=startOperation&name=caja%201&password=" +
        testutil::Encode("p&ss#w=rd") + R"(&type=4&parameters={"amount":"250"}&posid=TILL1)");
    EXPECT_EQ(r.Json()["code"], 1) << r.body;
    auto requests = client.Request(sim.Base() + "/control/requests").Json();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1]["operation"], "startOperation");
    EXPECT_EQ(requests[1]["params"]["parameters"], R"({"amount":"250"})");
    EXPECT_EQ(requests[1]["params"]["password"], "p&ss#w=rd");
}

TEST_F(DeviceSim, SteeringAlertsReportsPendingAndScriptedCustomers) {
    Control("alerts", json::array({{{"Source", 3}, {"Type", 0}}, {{"Source", 1}, {"Type", 2}}}));
    auto alerts = Call("getAlerts", "", false)["data"];
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0]["Source"], 3);
    Control("reports",
            json::array({{{"ReportType", 35}, {"PosId", "TILL1"}, {"Contents", "line 1\nline 2"}},
                         {{"ReportType", 1}, {"PosId", ""}, {"Contents", "device"}}}));
    auto reports = Call("getPendingPrintReports", "&posid=TILL1&gettavorixreports=0")["data"];
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["Contents"], "line 1\nline 2");
    EXPECT_EQ(Call("getPendingPrintReports", "&posid=TILL1&gettavorixreports=1")["data"].size(),
              2u);
    Call("markReportAsPrinted", "&reportid=" + std::to_string(reports[0]["ReportId"].get<int>()));
    EXPECT_EQ(Call("getPendingPrintReports", "&posid=TILL1&gettavorixreports=1")["data"].size(),
              1u);

    Control("pending", {{"type", 1}, {"total", 0}, {"totalin", 3000}, {"manual", true}});
    auto pending = [&](bool manual) {
        return json::parse(
            Call("askPendingOperations", std::string("&terminal=TILL9&importManualOperations=") +
                                             (manual ? "true" : "false"))["data"]
                .get<std::string>());
    };
    EXPECT_TRUE(pending(false).empty());
    ASSERT_EQ(pending(true).size(), 1u);
    EXPECT_EQ(Ask(pending(true)[0]["OperationId"])["operation"]["totalin"], 3000);

    Control("running", {{"type", 4}, {"total", 500}, {"posid", "OTHER"}});
    auto executing = json::parse(Call("askOperationExecuting")["data"].get<std::string>());
    EXPECT_EQ(Ask(executing["OperationId"])["operation"]["posid"], "OTHER");
    Control("cancel-operation");

    Control("customer", {{"inserts", json::array({{{"after_ms", 0}, {"amount", 200}},
                                                  {{"after_ms", 200}, {"amount", 300}}})}});
    int id = StartSale(500);
    EXPECT_EQ(Ask(id)["operation"]["totalin"], 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(Ask(id)["operation"]["state"], "F");
    Control("diagnosis", {{"WithError", true}});
    EXPECT_EQ(Call("getDiagnosis", "", false)["data"]["WithError"], true);
    EXPECT_EQ(Call("startOperation", "&type=1&parameters=&posid=X")["code"], -1);
}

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
                if (r.curl == CURLE_OK && r.Json()["code"] == 1) ++ok;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, kClients * kCalls);
    HttpsClient control;
    auto stats = control.Request(sim.Base() + "/control/stats").Json();
    EXPECT_EQ(stats["requests"], kClients * kCalls);
    EXPECT_EQ(stats["tls_handshakes"], kClients + 1);  // one per client, plus this one
}

TEST(DeviceSimPages, ThePagesAndTheDemoModeServeAPerson) {
    SimProcess sim({"--mode", "demo"});
    HttpsClient client;
    for (const char* path : {"/Tavorix3Web/index.html", "/Tavorix3Web/"}) {
        auto r = client.Request(sim.Base() + path);
        EXPECT_EQ(r.status, 200);
        EXPECT_NE(r.body.find("closingcash"), std::string::npos);
        EXPECT_NE(r.body.find("leveladjust"), std::string::npos);
    }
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
    EXPECT_EQ(state()["state"], "E");
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    auto done = state();
    EXPECT_EQ(done["state"], "F");
    EXPECT_EQ(done["totalin"], 1500);
    EXPECT_EQ(done["totalout"], -250);
}

TEST(DeviceSimScenario, AScenarioFileSetsTheMachineUpAtStart) {
    testutil::TempDir dir;
    testutil::WriteFile(dir / "escenario.json", R"({
        "mode": "instant",
        "users": [{"Name": "jefe", "Password": "j", "Permissions": "1111"}],
        "alerts": [{"Source": 4, "Type": 3}],
        "faults": [{"operation": "doTest", "kind": "http500"}]
    })");
    SimProcess sim({"--scenario", (dir / "escenario.json").string()});
    HttpsClient client;
    std::string ws = sim.Base() + "/Tavorix3WS/index.php?operation=";
    EXPECT_EQ(client.Request(ws + "doTest&name=jefe&password=j").status, 500);
    EXPECT_EQ(client.Request(ws + "doTest&name=jefe&password=j").Json()["code"], 1);
    EXPECT_EQ(client.Request(ws + "doTest&name=admin&password=admin").Json()["code"], -1);
    EXPECT_EQ(client.Request(ws + "getAlerts").Json()["data"][0]["Source"], 4);
    EXPECT_EQ(client.Request(sim.Base() + "/control/state").Json()["mode"], "instant");

    testutil::WriteFile(dir / "roto.json",
                        R"({"faults": [{"operation": "doTest", "kind": "meteor"}]})");
    std::string cmd = std::string(TAVORIX_SIM_BIN) + " --port 0 --scenario " +
                      (dir / "roto.json").string() + " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
    EXPECT_EQ(
        WEXITSTATUS(std::system((std::string(TAVORIX_SIM_BIN) + " --bogus 2>/dev/null").c_str())),
        2);
}
