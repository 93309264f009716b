// The POS developer's guide runs as written: its simulator steps, requests and replies are
// played against the real link program and the simulator, and its signature example is checked
// against the link's own signing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "link/exchange/ClassGenerarFirma.h"
#include "tests/LinkProcess.h"

namespace {

// One fenced block of the guide: kind and name are the first two words after the opening fence,
// and text holds every line up to the closing fence, each ending in "\n".
struct Block {
    std::string kind;  // the fence's first word
    std::string name;  // what follows it
    std::string text;
};

// A line starting with ``` closes the open block if there is one, otherwise it opens a new block.
// Lines outside fences are dropped. A fence with no words leaves kind and name empty, and a block
// never closed is still returned with the text read so far.
std::vector<Block> FencedBlocks(const std::string& markdown) {
    std::vector<Block> blocks;
    std::istringstream lines(markdown);
    std::string line;
    Block* open = nullptr;
    while (std::getline(lines, line)) {
        if (line.rfind("```", 0) == 0) {
            if (open) {
                open = nullptr;
                continue;
            }
            std::istringstream info(line.substr(3));
            Block b;
            info >> b.kind >> b.name;
            blocks.push_back(b);
            // The pointer into the vector stays valid because push_back runs only while no block
            // is open.
            open = &blocks.back();
        } else if (open) {
            open->text += line + "\n";
        }
    }
    return blocks;
}

// `pattern` with "…" standing for any text.
bool Matches(const std::string& text, const std::string& pattern) {
    // The pattern is split on "…", which is several bytes in UTF-8, so the search steps past
    // any.size() bytes. The pattern "OK …paid…" gives the parts "OK ", "paid" and "".
    const std::string any = "…";
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t at = pattern.find(any, start);
        // When no further "…" is found, substr(start, npos) takes the rest of the pattern as the
        // last part.
        parts.push_back(pattern.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) break;
        start = at + any.size();
    }
    if (text.rfind(parts.front(), 0) != 0) return false;
    size_t pos = parts.front().size();
    // The middle parts are searched for in order, each one after the end of the one before.
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        pos = text.find(parts[i], pos);
        if (pos == std::string::npos) return false;
        pos += parts[i].size();
    }
    // The last part must end the text without overlapping what was already matched. For the text
    // "ab" and the pattern "ab…b", pos is 2 and 2 >= 2+1 fails, so there is no match. A pattern
    // with no "…" must equal the text.
    return parts.size() == 1 ? text == pattern
                             : text.size() >= pos + parts.back().size() &&
                                   text.compare(text.size() - parts.back().size(),
                                                parts.back().size(), parts.back()) == 0;
}

// Only trailing CR and LF are stripped, so a reply ending in "\r\n" compares with a block's
// "\n"-ended text.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

// Blocks are played in the guide's order against one running link, so simulator steps apply to the
// requests that follow them.
TEST(Guide, EveryExampleRunsAsWritten) {
    auto blocks = FencedBlocks(testutil::ReadFile(TAVORIX_GUIDE));
    testutil::LinkSetup link;
    link.StartLink();
    int requests = 0, replies = 0;
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.kind + " " + b.name);
        if (b.kind == "simulator") {
            std::istringstream steps(b.text);
            std::string verb, body;
            // Each line of a simulator block is a verb followed by a JSON body that runs to the
            // end of the line. The loop ends when no verb is left.
            while (steps >> verb && std::getline(steps, body))
                link.sim.Control(verb, nlohmann::json::parse(body));
        } else if (b.kind == "request") {
            std::string content;
            // Each "\n" of the block becomes "\r\n" in the request file.
            for (char c : b.text) content += c == '\n' ? std::string("\r\n") : std::string(1, c);
            link.Request(b.name, content);
            ++requests;
        } else if (b.kind == "reply") {
            ASSERT_TRUE(link.WaitFor(b.name, std::chrono::seconds(30)));
            std::string reply = Trimmed(link.Reply(b.name));
            // The byte-order mark is checked first, and substr(3) drops its three bytes before
            // matching.
            ASSERT_EQ(reply.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with a byte-order mark";
            EXPECT_TRUE(Matches(reply.substr(3), Trimmed(b.text)))
                << reply.substr(3) << "\ndoes not match\n"
                << b.text;
            ++replies;
        }
    }
    // Requiring at least four requests keeps a guide with its examples removed from passing. Every
    // request must also have a reply block.
    EXPECT_GE(requests, 4);
    EXPECT_EQ(requests, replies);
}

TEST(Guide, TheSignatureExampleIsTheLinksOwn) {
    auto blocks = FencedBlocks(testutil::ReadFile(TAVORIX_GUIDE));
    std::string input, signature;
    for (const auto& b : blocks) {
        if (b.kind == "signature-input") input = Trimmed(b.text);
        if (b.kind == "signature") signature = Trimmed(b.text);
    }
    ASSERT_FALSE(signature.empty());
    // The expected input is the arguments of the call below written one after another.
    EXPECT_EQ(input, "10002000100020261213V1001.txtVXRTavorixFirma5");
    EXPECT_EQ(CalcularFirmaOperacion(1000, 2000, 1000, 20261213, "V1001.txt", "VXRTavorixFirma5",
                                     "CP1252"),
              signature);
}

// The sample clients do a whole sale against the link and the simulator: paid, with a key that
// is not the link's (the signature check fails), and not paid in time (cancelled, KO).
// Each outcome a POS must tell apart, with what went in and out shown on KO as well.
TEST(Guide, TheSampleClientsTellEveryOutcome) {
    using Arrange = std::function<void(testutil::LinkSetup&)>;
    // arrange prepares the simulator before the client runs, status is the client's expected exit
    // code, and says is text that must appear in its output.
    struct Case {
        std::string outcome, key;
        Arrange arrange;
        int status;
        std::string says;
    };
    const std::string py = std::string(TAVORIX_EXAMPLES) + "/pos_sale.py",
                      sh = std::string(TAVORIX_EXAMPLES) + "/pos_sale.sh";
    const std::string kKey = "VXRTavorixFirma5";
    auto pays = [](int amount) -> Arrange {
        return [amount](auto& l) { l.sim.Control("customer", {{"pays", amount}}); };
    };
    const std::vector<Case> cases{
        {"paid", kKey, pays(2000), 0, "OK: asked 1000, paid 2000, change 1000"},
        {"forged", "another key", pays(2000), 3, "signature does not match"},
        // Nobody pays: at the client's deadline it asks the link to cancel.
        {"cancelled", kKey, [](auto&) {}, 4, "KO cancelled: asked 1000, paid 0, change 0"},
        {"change short", kKey,
         [](auto& l) {
             // A payment of 2000 on 1000 owes 1000 in change. A limit of 800 leaves 200 short, as
             // the expected text says.
             l.sim.Control("change", {{"limit", 800}});
             l.sim.Control("customer", {{"pays", 2000}});
         },
         5, "KO change short by 200, owed to the customer: asked 1000, paid 2000, change 800"},
        {"refused", kKey,
         [](auto& l) {
             l.sim.Control("faults", {{"operation", "startOperation"},
                                      {"kind", "code"},
                                      {"code", -1},
                                      {"data", "Otra se encuentra activa"}});
         },
         1, "KO refused: Otra se encuentra activa: asked 1000, paid 0, change 0"},
    };
    testutil::LinkSetup link;
    link.StartLink();
    for (const auto& c : cases) {
        // Each case is run once with each client.
        for (const std::string client : {"py", "sh"}) {
            SCOPED_TRACE(client + " " + c.outcome);
            // The reset keeps one run's faults, limits and payments from reaching the next run.
            link.sim.Control("reset");
            c.arrange(link);
            auto out = link.home / "client.txt";
            std::string cmd = client == "py"
                                  ? "python3 " + py + " --requests " + link.In().string() +
                                        " --responses " + link.Out().string() +
                                        " --amount 1000 --timeout 3 --key '" + c.key + "'"
                                  : "bash " + sh + " " + link.In().string() + " " +
                                        link.Out().string() + " 1000 '" + c.key + "' 3";
            // The key is single-quoted because "another key" holds a space. std::system returns a
            // wait status, which is read with WIFEXITED and WEXITSTATUS. Standard output and
            // standard error go to one file.
            int status = std::system((cmd + " >" + out.string() + " 2>&1").c_str());
            std::string said = testutil::ReadFile(out);
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            // Its own Cancel.txt is gone: it cannot cancel the next sale.
            EXPECT_FALSE(std::filesystem::exists(link.In() / "Cancel.txt"));
            std::this_thread::sleep_for(std::chrono::seconds(1));  // names carry the second
        }
    }
}
