#pragma once

namespace ombrel {

class Presentation;

namespace platform {
class BrowserProvider;
class CalendarSource;
class DefaultsStore;
class FailureLog;
class FolderPicker;
class HistoryStoreFactory;
class HttpTransportFactory;
class IdleSource;
class LoginItem;
class Notifier;
class Scheduler;
class SessionEvents;
class Uptime;
class WallClock;
class WindowSystem;
} // namespace platform

// Everything AppModel reads of the platform. Not owned: each must outlive the model. Every
// pointer is required except `presentation`, which may be null (nothing shown outside the
// model's own windows), and `transports`, which may be null (the account reaches no server).
struct AppModelPorts
{
    platform::WallClock *clock = nullptr;
    platform::Uptime *uptime = nullptr;
    platform::IdleSource *idle = nullptr;
    platform::WindowSystem *windows = nullptr;
    platform::SessionEvents *sessionEvents = nullptr;
    platform::Notifier *notifier = nullptr;
    platform::LoginItem *loginItem = nullptr;
    platform::DefaultsStore *defaults = nullptr;
    platform::HistoryStoreFactory *historyStores = nullptr;
    platform::BrowserProvider *browsers = nullptr;
    platform::CalendarSource *calendar = nullptr;
    platform::FolderPicker *folders = nullptr;
    platform::Scheduler *scheduler = nullptr;
    platform::FailureLog *failures = nullptr;
    Presentation *presentation = nullptr;
    const platform::HttpTransportFactory *transports = nullptr;
};

} // namespace ombrel
