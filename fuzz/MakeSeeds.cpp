// Writes the seed inputs of every fuzz target into the folder given, one folder per target, each
// input made by the encoders from sample values (and, for the store, a store file written by the
// store itself), so that the seeds follow the formats as they change.
#include "FuzzSupport.h"

#include "ActivityInterval.h"
#include "Base64.h"
#include "BlockList.h"
#include "DeviceMetrics.h"
#include "FocusProfile.h"
#include "FocusSession.h"
#include "TimerDisplay.h"
#include "TimerSnapshot.h"
#include "TrackingRule.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"
#include "store/Preferences.h"
#include "sync/DeviceAccount.h"
#include "sync/SnapshotCrypto.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using namespace ombrel;
namespace fs = std::filesystem;

namespace {

class Seeds
{
public:
    Seeds(const fs::path &root, const std::string &target)
        : m_folder(root / target)
    {
        fs::create_directories(m_folder);
    }

    void add(std::string_view bytes)
    {
        std::ofstream out(m_folder / ("seed-" + std::to_string(m_count++)), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write a seed into " + m_folder.string());
    }

private:
    fs::path m_folder;
    int m_count = 0;
};

template<typename T>
std::string bytesOf(T value)
{
    std::string out(sizeof(T), '\0');
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}

const Uuid kProfileID = *Uuid::parse("6F1C2A3B-4D5E-4F60-8172-839405A6B7C8");

FocusProfile profile()
{
    return {kProfileID, "Deep work", TimerConfiguration(3000, 600, 1200)};
}

FocusSession focus(Date start, bool finished)
{
    return FocusSession(Uuid::random(),
                        SessionKind::focus,
                        start,
                        1500,
                        {TimeSpan(start, start + 600), TimeSpan(start + 700, start + 1600)},
                        finished ? std::optional<Date>(start + 1600) : std::nullopt,
                        finished,
                        profile());
}

std::vector<ActivityInterval> activity(Date start)
{
    return {
        {Uuid::random(),
         {"org.example.Editor", "Editor", std::nullopt},
         TimeSpan(start, start + 90.5)},
        {Uuid::random(),
         {"org.example.Browser", "Browser", "caf\xC3\xA9.example"},
         TimeSpan(start + 90.5, start + 200)},
    };
}

std::vector<TrackingRule> rules()
{
    return {TrackingRule(Uuid::random(),
                         TrackingRule::Kind::app,
                         "org.example.editor",
                         ActivityCategory::work,
                         false),
            TrackingRule(Uuid::random(),
                         TrackingRule::Kind::domain,
                         "news.example",
                         ActivityCategory::entertainment,
                         true)};
}

void records(const fs::path &root)
{
    Seeds seeds(root, "records");
    auto add = [&](std::string_view kind, const Json &json) {
        for (std::size_t i = 0; i < fuzz::kRecordKinds.size(); ++i)
            if (fuzz::kRecordKinds[i] == kind)
                seeds.add(std::string(1, static_cast<char>(i)) + json::dump(json));
    };
    Date t = 820000000.25;
    add("FocusSession", focus(t, true).toJson());
    add("FocusSession",
        FocusSession(Uuid::random(), SessionKind::shortBreak, t, 300, {TimeSpan(t, t + 10)})
            .toJson());
    TimerSnapshot snapshot;
    snapshot.session = focus(t, false);
    snapshot.completedFocusCount = 3;
    snapshot.nextKind = SessionKind::longBreak;
    add("TimerSnapshot", snapshot.toJson());
    add("TimerSnapshot", TimerSnapshot().toJson());
    for (const ActivityInterval &interval : activity(t)) {
        add("ActivityInterval", interval.toJson());
        add("ActivityIdentity", interval.identity->toJson());
    }
    for (const TrackingRule &rule : rules())
        add("TrackingRule", rule.toJson());
    add("FocusProfile", profile().toJson());
    add("TimerConfiguration", TimerConfiguration().toJson());
    BlockList blocking;
    blocking.enabled = true;
    blocking.apps = {{"org.example.Chat", "Chat"}, {"org.example.Game", "Game"}};
    add("BlockList", blocking.toJson());
    add("BlockedApp", blocking.apps[0].toJson());
    add("TimeSpan", TimeSpan(t, t + 1.5).toJson());
    TimerDisplay running{"Focus", 1500, 1200, t + 1200, false, Appearance::dark};
    add("TimerDisplay", running.toJson());
    add("TimerDisplay",
        TimerDisplay{"Short break", 300, 300, std::nullopt, true, std::nullopt}.toJson());
}

void sync(const fs::path &root)
{
    Seeds seeds(root, "sync");
    // The first byte picks the parser: 0 the server address, 1 base64, 2 a device list.
    for (const char *address :
         {"https://sync.example.org:8443/", "http://127.0.0.1:8080", "https://[2001:db8::1]"})
        seeds.add(std::string(1, '\0') + address);
    for (const char *text : {"", "b21icmVs", "AA==", "+/8="})
        seeds.add(std::string(1, '\1') + text);
    SecretBytes<32> key{std::span<const std::uint8_t, 32>(fuzz::kDeviceListKey)};
    Date t = 820000000.125;
    Json list = Json::object();
    for (const char *device : {"laptop", "desk"}) {
        DeviceMetrics metrics({TimeSpan(t, t + 3600)}, {TimeSpan(t + 60, t + 1560)});
        std::string plaintext = json::dump(metrics.toJson(json::DateCoding::millisecondsSince1970));
        list[device] = base64::encode(snapshot_crypto::seal(key, plaintext, device));
        std::string body = json::dump(list);
        // The seed must open, or the target would never get past the boxes.
        if (openDeviceList(body, key).size() != list.size())
            throw std::runtime_error("a device list seed does not open");
        seeds.add(std::string(1, '\2') + body);
    }
}

void desktopEntries(const fs::path &root)
{
    Seeds seeds(root, "desktop_entry");
    // The first byte picks the locale.
    seeds.add(std::string(1, '\2') +
              "[Desktop Entry]\nType=Application\nName=Files\nName[es]=Archivos\n"
              "Exec=nautilus --new-window %U\nIcon=org.gnome.Nautilus\nCategories=GNOME;Utility;\n"
              "StartupWMClass=Nautilus\nOnlyShowIn=GNOME;\n");
    seeds.add(std::string(1, '\0') +
              "# a comment\n[Desktop Entry]\nType=Application\nName=Editor\n"
              "Exec=\"/opt/my editor/bin/edit\" --name %c %%done %i\nTryExec=edit\nTerminal=true\n"
              "[Desktop Action new]\nName=New\nExec=edit --new\n");
}

void preferences(const fs::path &root)
{
    Seeds seeds(root, "preferences");
    seeds.add(json::dump(Preferences::defaults().toJson()));
    Preferences p;
    p.timer = TimerConfiguration(1800, 300, 900);
    p.idleMinutes = 10;
    p.appearance = Appearance::dark;
    p.trackingEnabled = true;
    p.onboardingCompleted = true;
    p.dailyFocusMinutes = 90;
    p.taskEnabled = true;
    p.task = "Write the report";
    p.blocking.enabled = true;
    p.blocking.apps = {{"org.example.Chat", "Chat"}};
    p.enabledBrowsers = {"org.mozilla.firefox"};
    p.rules = rules();
    p.profiles = {profile()};
    p.selectedProfileID = kProfileID;
    seeds.add(json::dump(p.toJson()));
}

void deviceMetrics(const fs::path &root)
{
    Seeds seeds(root, "device_metrics");
    Date t = 820000000.125;
    DeviceMetrics metrics({TimeSpan(t, t + 3600), TimeSpan(t + 4000, t + 5000)},
                          {TimeSpan(t + 100, t + 1600)});
    std::string range = bytesOf<double>(t - 86400) + bytesOf<double>(2 * 86400);
    seeds.add(range + json::dump(metrics.toJson()));
    seeds.add(range + json::dump(DeviceMetrics().toJson()));
}

void hostnames(const fs::path &root)
{
    Seeds seeds(root, "hostname");
    for (const char *address : {"https://www.example.org/path?q=1#top",
                                "http://user:secret@Docs.Example.COM:8080/",
                                "https://[2001:db8::1]:443/",
                                "https://xn--caf-dma.example/",
                                "ftp://example.org/"})
        seeds.add(address);
}

void csvFields(const fs::path &root)
{
    Seeds seeds(root, "csv_escape");
    for (const char *field : {"Editor", "say \"hi\"", "=SUM(A1:A2)", "-1", "caf\xC3\xA9, bar"})
        seeds.add(field);
}

void texts(const fs::path &root)
{
    Seeds seeds(root, "text");
    using namespace std::string_literals;
    for (const std::string &text : {"  Caf\xC3\xA9\t"s,
                                    "caf\xC3\xA9\0cafe\xCC\x81"s,
                                    "\xC4\xB0stanbul\0istanbul"s,
                                    "\xE3\x80\x80wide space\xE2\x80\xA8"s,
                                    "ASCII\r\n"s,
                                    "\xC7\xB0\0J\xCC\x8C"s})
        seeds.add(text);
}

void calendar(const fs::path &root)
{
    Seeds seeds(root, "calendar");
    // Zone, first weekday, days to move, then the date.
    for (double d : {795405600.0, 805456800.0, 0.0, -62000000000.0, 250000000000.0})
        for (std::uint8_t zone : {std::uint8_t(1), std::uint8_t(3)})
            seeds.add(bytesOf(zone) + bytesOf<std::uint8_t>(2) + bytesOf<std::int32_t>(40) +
                      bytesOf(d));
}

std::string contents(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void stores(const fs::path &root, const fs::path &scratch)
{
    Seeds seeds(root, "store");
    Date t = 820000000.5;
    for (int variant = 0; variant < 2; ++variant) {
        fs::path file = scratch / ("seed-" + std::to_string(variant) + ".store");
        {
            HistoryStore store = platform::openHistoryFile(file);
            if (variant == 1) {
                TimerSnapshot snapshot;
                snapshot.session = focus(t + 7200, false);
                snapshot.completedFocusCount = 1;
                std::vector<ActivityInterval> finished = activity(t);
                std::vector<ActivityInterval> open = activity(t + 300);
                open.resize(1);
                store.checkpoint(finished, open, snapshot, {focus(t, true)});
            }
        }
        std::string bytes = contents(file);
        // The seed must be a sound store, or the target would start from refusals only.
        fs::path copy = scratch / "check.store";
        std::ofstream(copy, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::size_t expected = variant == 1 ? 3 : 0;
        if (platform::openHistoryFile(copy).intervals(std::nullopt, true).size() != expected)
            throw std::runtime_error("a store seed does not read back");
        for (const char *suffix : {"", "-wal", "-shm"})
            fs::remove(copy.string() + suffix);
        seeds.add(bytes);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    try {
        fs::path root = argv[1];
        fs::path scratch =
            fs::temp_directory_path() / ("ombrel-fuzz-seeds-" + std::to_string(getpid()));
        fs::create_directories(scratch);
        records(root);
        preferences(root);
        deviceMetrics(root);
        hostnames(root);
        csvFields(root);
        texts(root);
        calendar(root);
        sync(root);
        desktopEntries(root);
        stores(root, scratch);
        fs::remove_all(scratch);
    } catch (const std::exception &e) {
        std::cerr << "cannot write the seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
