// The web page in a real headless Chromium, driven through chromedriver's
// WebDriver interface, against the real vigilplay and the simulated board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "VigilplayRun.h"

namespace fs = std::filesystem;
using vptest::HttpReply;
using vptest::json;
using vptest::Named;

namespace {

constexpr int kDriverPort = 9515;
constexpr const char* kElementKey = "element-6066-11e4-a52e-4f735466cecf";

// A browser session over chromedriver's HTTP interface.
class Browser {
public:
    explicit Browser(const std::string& profileDir) {
        driver = std::make_unique<qvtest::Child>(std::vector<std::string>{"chromedriver", "--port=" +
                                                                                            std::to_string(kDriverPort)});
        ready = qvtest::WaitFor([&] { return Call("GET", "/status").value("value", json::object()).value("ready", false); },
                                std::chrono::seconds(20));
        if (!ready) return;
        json caps = {{"capabilities",
                      {{"alwaysMatch",
                        {{"browserName", "chrome"},
                         {"goog:chromeOptions",
                          {{"binary", "/usr/bin/chromium"},
                           {"args", {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", "--no-first-run",
                                     "--disable-dev-shm-usage", "--window-size=1024,768",
                                     "--user-data-dir=" + profileDir}}}}}}}}};
        json reply = Call("POST", "/session", caps);
        session = reply.value("value", json::object()).value("sessionId", "");
        ready = !session.empty();
        if (!ready) error = reply.dump();
    }
    ~Browser() {
        if (!session.empty()) Call("DELETE", "/session/" + session);
        if (driver) driver->Stop(SIGTERM, std::chrono::seconds(5));
    }

    json Call(const std::string& method, const std::string& path, const json& body = nullptr) {
        std::string text = body.is_null() ? (method == "POST" ? "{}" : "") : body.dump();
        HttpReply r = vptest::Request(method, path, "Content-Type: application/json\r\n", text, kDriverPort, 30000);
        if (r.status == 0) return json::object();
        json reply = json::parse(r.body, nullptr, false);
        return reply.is_discarded() ? json::object() : reply;
    }
    json Session(const std::string& method, const std::string& path, const json& body = nullptr) {
        return Call(method, "/session/" + session + path, body);
    }
    void Open(const std::string& url) { Session("POST", "/url", {{"url", url}}); }
    // What a script returns in the page.
    json Script(const std::string& script, const json& args = json::array()) {
        return Session("POST", "/execute/sync", {{"script", script}, {"args", args}}).value("value", json());
    }
    std::vector<std::string> Elements(const std::string& css) {
        std::vector<std::string> ids;
        json found = Session("POST", "/elements", {{"using", "css selector"}, {"value", css}}).value("value", json());
        if (found.is_array())
            for (const json& e : found) ids.push_back(e.value(kElementKey, ""));
        return ids;
    }
    std::string Text(const std::string& element) {
        json t = Session("GET", "/element/" + element + "/text").value("value", json());
        return t.is_string() ? t.get<std::string>() : "";
    }
    bool Click(const std::string& element) {
        json r = Session("POST", "/element/" + element + "/click", json::object());
        return r.contains("value") && r["value"].is_null();
    }
    // The visible texts of the elements that match, in page order.
    std::vector<std::string> Texts(const std::string& css) {
        std::vector<std::string> texts;
        for (const std::string& e : Elements(css)) texts.push_back(Text(e));
        return texts;
    }
    bool WaitText(const std::string& css, const std::string& want, std::chrono::milliseconds bound) {
        return qvtest::WaitFor(
            [&] {
                for (const std::string& t : Texts(css))
                    if (t == want) return true;
                return false;
            },
            bound);
    }
    // Clicks the first element matching `css` whose text is `text`.
    bool ClickText(const std::string& css, const std::string& text) {
        for (const std::string& e : Elements(css))
            if (Text(e) == text) return Click(e);
        return false;
    }
    void Screenshot(const std::string& path) {
        json shot = Session("GET", "/screenshot").value("value", json());
        if (!shot.is_string()) return;
        std::string png = Base64Decode(shot.get<std::string>());
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << png;
    }

    bool ready = false;
    std::string error;

private:
    static std::string Base64Decode(const std::string& in) {
        std::string out;
        int bits = 0, buffer = 0;
        for (char c : in) {
            int v = c >= 'A' && c <= 'Z' ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+' ? 62
                    : c == '/' ? 63
                               : -1;
            if (v < 0) continue;
            buffer = (buffer << 6) | v;
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
            }
        }
        return out;
    }

    std::unique_ptr<qvtest::Child> driver;
    std::string session;
};

class VigilplayPage : public vptest::VigilplayRun {
protected:
    void SetUp() override {
        VigilplayRun::SetUp();
        if (!fs::exists("/usr/bin/chromium") || !fs::exists("/usr/bin/chromedriver"))
            GTEST_SKIP() << "chromium and chromium-driver are not installed (scripts/install-deps.sh installs them)";
    }
    std::unique_ptr<Browser> OpenPage() {
        auto browser = std::make_unique<Browser>(dir.Path() + "/profile");
        EXPECT_TRUE(browser->ready) << "no browser session: " << browser->error;
        if (browser->ready) browser->Open("http://127.0.0.1:8015/");
        return browser;
    }
    std::string StateText(Browser& b) {
        json t = b.Script("const s = document.querySelector('.mixer.open .state'); return s ? s.textContent : null;");
        return t.is_string() ? t.get<std::string>() : "";
    }
    bool WaitStateText(Browser& b, const std::string& want) {
        return qvtest::WaitFor([&] { return StateText(b) == want; }, std::chrono::seconds(10));
    }
};

TEST_F(VigilplayPage, DrivesTheMixerFromTheBrowser) {
    AddMovie("clip.vmov", {{"frames", 10}});
    AddMovie("Odd & #1 100%.vmov", {{"frames", 10}});
    Start();
    auto browser = OpenPage();
    ASSERT_TRUE(browser->ready);
    Browser& b = *browser;

    ASSERT_TRUE(b.WaitText(".mixer-title", "Program (#1)", std::chrono::seconds(10)));
    ASSERT_TRUE(b.ClickText(".mixer-title", "Program (#1)"));
    ASSERT_TRUE(b.WaitText(".lives button", "Black Screen", std::chrono::seconds(10)));
    EXPECT_EQ(b.Texts(".lives button"), (std::vector<std::string>{"SDI 1", "Black Screen"}));
    ASSERT_TRUE(qvtest::WaitFor([&] { return b.Texts(".files li").size() == 2; }, std::chrono::seconds(10)));
    std::vector<std::string> files = b.Texts(".files li");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Odd & #1 100%.vmov", "clip.vmov"}));
    EXPECT_TRUE(WaitStateText(b, "showing nothing")) << StateText(b);

    ASSERT_TRUE(b.ClickText(".files li", "clip.vmov"));
    ASSERT_TRUE(b.ClickText(".play", "\u25B6 Play"));
    EXPECT_TRUE(WaitStateText(b, "playing movie")) << StateText(b);
    EXPECT_TRUE(WaitOnAir("KXSample_Movie1"));

    ASSERT_TRUE(b.ClickText(".lives button", "Black Screen"));
    EXPECT_TRUE(WaitStateText(b, "showing black screen")) << StateText(b);
    EXPECT_TRUE(WaitOnAir("KXSample_Black"));

    ASSERT_TRUE(b.ClickText(".lives button", "SDI 1"));
    EXPECT_TRUE(WaitStateText(b, "showing live video #1")) << StateText(b);
    EXPECT_TRUE(WaitOnAir("SDI 1"));

    // A name the page has to escape reaches the server whole.
    ASSERT_TRUE(b.ClickText(".files li", "Odd & #1 100%.vmov"));
    ASSERT_TRUE(b.ClickText(".play", "\u25B6 Play"));
    EXPECT_TRUE(WaitStateText(b, "playing movie")) << StateText(b);
    EXPECT_TRUE(qvtest::WaitFor(
        [&] {
            auto opens = ReaderLines("open");
            return !opens.empty() && opens.back()["name"] == video + "/Odd & #1 100%.vmov";
        },
        std::chrono::seconds(10)));

    b.Screenshot(std::string(VP_ARTIFACT_DIR) + "/vigilplay-page.png");

    // A second click closes the item and the polling stops: a change made
    // behind the page's back is no longer shown.
    ASSERT_TRUE(b.ClickText(".mixer-title", "Program (#1)"));
    EXPECT_TRUE(qvtest::WaitFor([&] { return b.Elements(".mixer.open").empty(); }, std::chrono::seconds(5)));
    json before = b.Script("return document.querySelector('.mixer .state').textContent;");
    ASSERT_EQ(vptest::Get("/black").status, 200);
    ASSERT_TRUE(WaitState(1));
    qvtest::WaitFor([] { return false; }, std::chrono::milliseconds(1000));  // five polling periods
    EXPECT_EQ(b.Script("return document.querySelector('.mixer .state').textContent;"), before);
}

TEST_F(VigilplayPage, WithAuthorizationOnThePageCannotLoadTheMixers) {
    config = json{{"authorization", true}, {"users", json::array({{{"login", "a"}, {"paswd", "b"}, {"role", 3}}})}};
    Start();
    auto browser = OpenPage();
    ASSERT_TRUE(browser->ready);
    EXPECT_TRUE(browser->WaitText("#status", "Failed to load mixers.", std::chrono::seconds(10)));
    EXPECT_TRUE(browser->Elements(".mixer").empty());
    browser->Screenshot(std::string(VP_ARTIFACT_DIR) + "/vigilplay-page-authorization.png");
}

}  // namespace
