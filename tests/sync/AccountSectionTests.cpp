/*
 * Drives the account part of the settings through simulated keys and clicks, with a fake transport
 * in place of the network. A test queues the server's replies first, then presses a button, waits
 * until the model's account session is idle, and checks both the widgets and the requests that
 * were recorded. Replies are used up in the order they were queued, so each operation needs as
 * many as it sends requests. The section and the reports page share nothing but the model, which
 * is how an action in one shows in the other.
 */
#include "AppModelHarness.h"
#include "Base64.h"
#include "Children.h"
#include "FakeHttpTransportFactory.h"
#include "ShownChildren.h"
#include "SyncTestSupport.h"
#include "views/DisclosureSection.h"
#include "views/ReportsView.h"
#include "views/SharedTotals.h"
#include "views/settings/AccountSection.h"
#include "views/settings/SettingsSlots.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;
using test::kVectorKey;
using Fields = AccountSection::Fields;

// Stands for a second device in the list replies; it must differ from the id of the signed-in
// device.
const std::string kOther(64, 'c');

// Delivers layout requests and no other posted events, so a picture can be taken in the middle of
// an operation without letting it finish. Several rounds are made because laying out one widget
// can call for another layout.
void settleLayouts()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Saves the look of `widget` when OMBREL_ACCOUNT_PNG names a folder, for a person to look at;
// with `fitContent`, first as tall as its content wants, as the settings form lays it out.
void keepPicture(QWidget &widget, const char *name, bool fitContent = true)
{
    // Settling and resizing happen whether or not a picture is wanted, so a test takes the same
    // path in both cases. The first settling makes the size hints current, the second applies the
    // new height.
    settleLayouts();
    if (fitContent) {
        // Wrapped text makes the height depend on the width, so that is asked first. The minimum
        // still wins: a wanted height of 300 under a minimum of 320 gives 320.
        const int wanted = widget.hasHeightForWidth() ? widget.heightForWidth(widget.width())
                                                      : widget.sizeHint().height();
        widget.resize(widget.width(), std::max(wanted, widget.minimumSizeHint().height()));
        settleLayouts();
    }
    // Without the variable no file is written. The result of the save is not checked, so a picture
    // that cannot be written does not fail the test.
    if (const char *folder = std::getenv("OMBREL_ACCOUNT_PNG"))
        widget.grab().save(QString::fromUtf8(folder) + u'/' + QString::fromUtf8(name) + u".png"_s);
}

// Both texts must be non-empty, and while creating, the key must also be marked as saved. Spaces
// count as text: the address " " with the key "k" enables the button, while an empty address does
// not.
TEST(AccountSectionFields, ThePrimaryButtonNeedsAnAddressAKeyAndASavedNewKey)
{
    const struct
    {
        const char *address;
        const char *key;
        bool creating;
        bool saved;
        bool enabled;
    } cases[] = {
        {AccountSection::kDevelopmentAddress, "", false, false, false},
        {AccountSection::kDevelopmentAddress, "k", false, false, true},
        {AccountSection::kDevelopmentAddress, "   ", false, false, true},
        {"", "k", false, false, false},
        {" ", "k", false, false, true},
        {AccountSection::kDevelopmentAddress, "k", true, false, false},
        {AccountSection::kDevelopmentAddress, "k", true, true, true},
        {AccountSection::kDevelopmentAddress, "", true, true, false},
    };
    for (const auto &c : cases) {
        // Names the failing row as address, key and the two flags; the row with an empty address
        // and the key "k" reads "|k|00".
        SCOPED_TRACE(std::string(c.address) + "|" + c.key + "|" + std::to_string(c.creating) +
                     std::to_string(c.saved));
        const Fields fields{
            QString::fromUtf8(c.address), QString::fromUtf8(c.key), c.creating, c.saved};
        EXPECT_EQ(AccountSection::primaryEnabled(fields), c.enabled);
    }
}

// Each test gets a fresh model wired to the fake transport. The helpers that use ASSERT return
// only from themselves when they fail; the test that called them goes on.
class AccountSectionTest : public ::testing::Test
{
protected:
    test::AppModelHarness h;
    test::FakeHttpTransportFactory transports;
    // Bound to the object inside `transports`, so it has to be declared after it. Replies are
    // queued here and sent requests are read back from here.
    test::FakeHttpTransport &server = *transports.fake;
    // Null until SetUp; the harness owns the model.
    AppModel *model = nullptr;

    void SetUp() override
    {
        // Set before any widget is made, so the expected texts do not depend on the locale of the
        // machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AppModelPorts ports = h.ports();
        ports.transports = &transports;
        model = &h.start(ports);
    }

    // The section is made without a parent, so the caller's unique_ptr owns it. It is given a size
    // and shown so that simulated clicks meet widgets that have been laid out.
    [[nodiscard]] std::unique_ptr<AccountSection> makeSection()
    {
        auto *widget = makeAccountSection(*model, {}, nullptr);
        auto section = std::unique_ptr<AccountSection>(dynamic_cast<AccountSection *>(widget));
        EXPECT_TRUE(section);
        section->resize(560, section->sizeHint().height());
        section->show();
        return section;
    }

    // Waits by running the event loop, which lets the session work through its replies, for
    // qWaitFor's default of five seconds.
    void finish()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model->devices().busy(); }));
    }

    // Expects a signed-out section with an empty key field, because typed keys are added to what
    // is there. It uses one reply and leaves one request recorded, which later counts have to
    // include.
    void signIn(AccountSection &section)
    {
        QTest::keyClicks(test::child<QLineEdit>(section, u"accountKey"_s),
                         QString::fromUtf8(kVectorKey));
        server.answer(200);
        QTest::mouseClick(test::child<QPushButton>(section, u"accountPrimary"_s), Qt::LeftButton);
        finish();
        ASSERT_TRUE(model->devices().hasAccount());
    }

    // The body is built for kVectorKey, the key that signIn types, so a test that uses this signs
    // in with that key first.
    void answerList(const std::vector<std::pair<std::string, DeviceMetrics>> &devices)
    {
        server.answer(200, test::deviceListBody(kVectorKey, devices));
    }

    // One hour that began two hours before the harness clock, used for both lists of spans. Every
    // device given this value has the same hour, so their times overlap completely.
    [[nodiscard]] DeviceMetrics hour() const
    {
        const Date start = h.clock.value - 7200;
        return DeviceMetrics({TimeSpan(start, start + 3600)}, {TimeSpan(start, start + 3600)});
    }
};

TEST_F(AccountSectionTest, SignInIsEnabledOnceAKeyIsTypedAtTheDevelopmentAddress)
{
    auto section = makeSection();
    EXPECT_EQ(test::child<QLineEdit>(*section, u"serverAddress"_s)->text(),
              u"http://127.0.0.1:8787"_s);
    EXPECT_EQ(test::child<QPushButton>(*section, u"accountPrimary"_s)->text(), u"Sign in"_s);
    EXPECT_FALSE(test::child<QPushButton>(*section, u"accountPrimary"_s)->isEnabled());
    EXPECT_EQ(test::child<QLineEdit>(*section, u"accountKey"_s)->echoMode(), QLineEdit::Password);

    // Three letters are enough: the button asks for some key, not for a well-formed one.
    QTest::keyClicks(test::child<QLineEdit>(*section, u"accountKey"_s), u"abc"_s);
    EXPECT_TRUE(test::child<QPushButton>(*section, u"accountPrimary"_s)->isEnabled());
    test::child<QLineEdit>(*section, u"serverAddress"_s)->selectAll();
    QTest::keyClick(test::child<QLineEdit>(*section, u"serverAddress"_s), Qt::Key_Backspace);
    EXPECT_FALSE(test::child<QPushButton>(*section, u"accountPrimary"_s)->isEnabled());
    keepPicture(*section, "account-signed-out");
}

TEST_F(AccountSectionTest, TheCreateFlowShowsAFreshKeyEachTimeItOpens)
{
    auto section = makeSection();
    // Text left in the sign-in field, to show that opening and cancelling the create flow discards
    // it.
    QTest::keyClicks(test::child<QLineEdit>(*section, u"accountKey"_s), u"typed"_s);
    std::set<QString> keys;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseClick(test::child<QPushButton>(*section, u"accountSecondary"_s),
                          Qt::LeftButton);
        const QString key = test::child<QLabel>(*section, u"newAccountKey"_s)->text();
        // 32 bytes in Base64 take 11 groups of 4 characters, the last one padded: 44.
        EXPECT_EQ(key.size(), 44);
        const auto bytes = base64::decode(key.toStdString());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), 32u);
        keys.insert(key);
        EXPECT_TRUE(test::child<QLabel>(*section, u"newAccountKey"_s)->isVisibleTo(section.get()));
        EXPECT_FALSE(test::child<QLineEdit>(*section, u"accountKey"_s)->isVisibleTo(section.get()));
        EXPECT_EQ(test::child<QPushButton>(*section, u"accountPrimary"_s)->text(),
                  u"Create account"_s);
        EXPECT_EQ(test::child<QPushButton>(*section, u"accountSecondary"_s)->text(), u"Cancel"_s);
        // In the second round this also proves that the tick from the first round did not survive
        // the cancel.
        EXPECT_FALSE(test::child<QPushButton>(*section, u"accountPrimary"_s)->isEnabled())
            << "not before the key is saved";
        test::child<QCheckBox>(*section, u"savedKey"_s)->click();
        EXPECT_TRUE(test::child<QPushButton>(*section, u"accountPrimary"_s)->isEnabled());
        if (round == 0)
            keepPicture(*section, "account-creating");

        QTest::mouseClick(test::child<QPushButton>(*section, u"accountSecondary"_s),
                          Qt::LeftButton);
        // Cancelling forgets the generated key as well as the tick, so the form is back to an
        // empty sign-in.
        EXPECT_EQ(section->fields().key, QString());
        EXPECT_FALSE(section->fields().saved);
        EXPECT_TRUE(test::child<QLineEdit>(*section, u"accountKey"_s)->isVisibleTo(section.get()));
        EXPECT_EQ(test::child<QLineEdit>(*section, u"accountKey"_s)->text(), QString());
        EXPECT_EQ(test::child<QPushButton>(*section, u"accountPrimary"_s)->text(), u"Sign in"_s);
    }
    // A set drops duplicates, so a key shown twice would leave one entry.
    EXPECT_EQ(keys.size(), 2u);
}

TEST_F(AccountSectionTest, CreatingSendsTheShownKeyAndThenShowsTheSignedInContent)
{
    auto section = makeSection();
    QTest::mouseClick(test::child<QPushButton>(*section, u"accountSecondary"_s), Qt::LeftButton);
    test::child<QCheckBox>(*section, u"savedKey"_s)->click();
    // Queued before the click, since the click starts the request.
    server.answer(201);
    QTest::mouseClick(test::child<QPushButton>(*section, u"accountPrimary"_s), Qt::LeftButton);

    // While it runs, nothing of the account can be pressed and the progress shows.
    EXPECT_TRUE(
        test::child<QProgressBar>(*section, u"accountProgress"_s)->isVisibleTo(section.get()));
    // These checks stand between the click and finish(), before the event loop has run and the
    // operation can end. Looking at each button found, not a named few, also covers buttons added
    // later.
    for (QPushButton *each : section->findChildren<QPushButton *>())
        EXPECT_FALSE(each->isEnabled()) << each->objectName().toStdString();
    EXPECT_FALSE(test::child<QLineEdit>(*section, u"serverAddress"_s)->isEnabled());
    keepPicture(*section, "account-busy");
    finish();

    // Creating sends one request and does not fetch the device list, which is why there are no
    // totals yet further down.
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, "POST");
    EXPECT_EQ(server.requests[0].url, "http://127.0.0.1:8787/v1/account");
    EXPECT_FALSE(
        test::child<QProgressBar>(*section, u"accountProgress"_s)->isVisibleTo(section.get()));
    EXPECT_TRUE(test::child<QWidget>(*section, u"signedIn"_s)->isVisibleTo(section.get()));
    EXPECT_FALSE(test::child<QWidget>(*section, u"signedOut"_s)->isVisibleTo(section.get()));
    EXPECT_EQ(test::child<QLabel>(*section, u"accountServer"_s)->text(),
              u"http://127.0.0.1:8787"_s);
    // Equal to a default Fields: the key does not stay in the form once the account exists.
    EXPECT_EQ(section->fields(), Fields{});
    EXPECT_FALSE(
        test::child<SharedTotals>(*section, u"accountTotals"_s)->isVisibleTo(section.get()))
        << "no totals before a refresh";
    EXPECT_TRUE(test::child<QPushButton>(*section, u"syncLastWeek"_s)->isEnabled());
}

TEST_F(AccountSectionTest, AFailedSignInKeepsWhatWasTypedAndShowsTheMessage)
{
    auto section = makeSection();
    QTest::keyClicks(test::child<QLineEdit>(*section, u"accountKey"_s),
                     QString::fromUtf8(kVectorKey));
    server.answer(401);
    QTest::mouseClick(test::child<QPushButton>(*section, u"accountPrimary"_s), Qt::LeftButton);
    finish();
    // A refusal leaves the form open with the key still in it, so a mistyped key can be corrected
    // instead of entered again.
    EXPECT_TRUE(test::child<QWidget>(*section, u"signedOut"_s)->isVisibleTo(section.get()));
    EXPECT_EQ(test::child<QLineEdit>(*section, u"accountKey"_s)->text(),
              QString::fromUtf8(kVectorKey));
    EXPECT_TRUE(test::child<QWidget>(*section, u"accountMessageRow"_s)->isVisibleTo(section.get()));
    EXPECT_EQ(test::child<QLabel>(*section, u"accountMessage"_s)->text(),
              u"Check your account key and server. This account may have been deleted."_s);
    // Plain text, so that characters in a message are not read as markup.
    EXPECT_EQ(test::child<QLabel>(*section, u"accountMessage"_s)->textFormat(), Qt::PlainText);
    keepPicture(*section, "account-failed");
}

TEST_F(AccountSectionTest, SyncAndRefreshFillTheTotalsAndSignOutClearsThem)
{
    auto section = makeSection();
    signIn(*section);
    // A sync sends two requests, the upload and then the device list, so two replies are queued in
    // that order.
    server.answer(204);
    answerList({{model->devices().account()->device(), hour()}, {kOther, hour()}});
    QTest::mouseClick(test::child<QPushButton>(*section, u"syncLastWeek"_s), Qt::LeftButton);
    finish();
    // Without working local history the upload stops at the source.
    if (model->devices().message()) {
        FAIL() << model->devices().message()->toStdString();
    }
    // The sign-in, the upload and the list.
    ASSERT_EQ(server.requests.size(), 3u);
    EXPECT_EQ(server.requests[1].method, "PUT");
    EXPECT_TRUE(
        test::child<SharedTotals>(*section, u"accountTotals"_s)->isVisibleTo(section.get()));
    EXPECT_EQ(test::child<QLabel>(*section, u"allDevicesHeader"_s)->text(),
              u"Last 7 days · 2 devices"_s);
    // Both devices report the same hour, and shared time counts once: 1h, not 2h.
    EXPECT_EQ(test::child<QLabel>(*section, u"allDevicesFocus"_s)->text(), u"1h"_s);
    test::child<DisclosureSection>(*section, u"manageSharedData"_s)->setExpanded(true);
    keepPicture(*section, "account-signed-in");

    // A failed refresh adds the message but keeps the last totals on the page.
    server.fail(platform::HttpReply::Outcome::transportFailure);
    QTest::mouseClick(test::child<QPushButton>(*section, u"refreshTotals"_s), Qt::LeftButton);
    finish();
    EXPECT_TRUE(test::child<QWidget>(*section, u"accountMessageRow"_s)->isVisibleTo(section.get()));
    EXPECT_EQ(test::child<QLabel>(*section, u"allDevicesHeader"_s)->text(),
              u"Last 7 days · 2 devices"_s);

    // Signing out needs no reply and no finish(): the section has already changed when the click
    // returns. The message of the failed refresh goes with it.
    QTest::mouseClick(test::child<QPushButton>(*section, u"signOut"_s), Qt::LeftButton);
    EXPECT_TRUE(test::child<QWidget>(*section, u"signedOut"_s)->isVisibleTo(section.get()));
    EXPECT_FALSE(
        test::child<QWidget>(*section, u"accountMessageRow"_s)->isVisibleTo(section.get()));
    EXPECT_EQ(test::child<QLineEdit>(*section, u"accountKey"_s)->text(), QString());
}

TEST_F(AccountSectionTest, RemovingThisDevicesCopyAsksFirstAndStaysSignedIn)
{
    auto section = makeSection();
    signIn(*section);
    // The buttons for shared data sit inside this collapsed part, which has to be open before they
    // can be clicked.
    test::child<DisclosureSection>(*section, u"manageSharedData"_s)->setExpanded(true);
    const std::size_t sent = server.requests.size();

    // The click returns while the question is still open, so the test can look the box up and
    // answer it.
    QTest::mouseClick(test::child<QPushButton>(*section, u"removeDeviceCopy"_s), Qt::LeftButton);
    ASSERT_NE(test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s), nullptr);
    EXPECT_EQ(test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s)->text(),
              u"Remove this device’s shared time?"_s);
    test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s)
        ->button(QMessageBox::Cancel)
        ->click();
    // The box goes away through the event loop. Waiting for that keeps the second lookup below
    // from finding the cancelled box.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s) == nullptr;
    }));
    EXPECT_EQ(server.requests.size(), sent) << "cancelling sends nothing";

    // One reply for the removal and one for the list that follows it, which gives the two further
    // requests counted below.
    server.answer(204);
    answerList({{kOther, hour()}});
    QTest::mouseClick(test::child<QPushButton>(*section, u"removeDeviceCopy"_s), Qt::LeftButton);
    ASSERT_NE(test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s), nullptr);
    QAbstractButton *remove = nullptr;
    // The confirming button has a text of its own instead of a standard button code, so it is
    // searched for among the buttons of the box.
    for (QAbstractButton *each :
         test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s)->buttons())
        if (each->text() == u"Remove shared copy"_s)
            remove = each;
    ASSERT_NE(remove, nullptr);
    remove->click();
    finish();
    ASSERT_EQ(server.requests.size(), sent + 2);
    EXPECT_EQ(server.requests[sent].method, "DELETE");
    EXPECT_TRUE(model->devices().hasAccount());
    // Only the other device is in the list reply, and the totals show it without a separate
    // refresh.
    EXPECT_EQ(test::child<QLabel>(*section, u"allDevicesHeader"_s)->text(),
              u"Last 7 days · 1 device"_s);
}

TEST_F(AccountSectionTest, DeletingTheAccountSignsOutAndHidesTheTotalsOnTheReportsPage)
{
    auto section = makeSection();
    ReportsView reports(*model);
    reports.resize(900, 1400);
    reports.show();
    signIn(*section);
    // The list leaves out this device, so the totals show one device although the account is used
    // here.
    answerList({{kOther, hour()}});
    QTest::mouseClick(test::child<QPushButton>(*section, u"refreshTotals"_s), Qt::LeftButton);
    finish();
    EXPECT_TRUE(test::child<SharedTotals>(reports, u"allDevicesTotals"_s)->isVisibleTo(&reports));
    EXPECT_EQ(test::child<QLabel>(reports, u"allDevicesHeader"_s)->text(),
              u"Last 7 days · 1 device"_s);
    // Scrolls the totals into view for the picture, which keeps the size set above instead of
    // growing to fit the content.
    reports.ensureWidgetVisible(test::child<SharedTotals>(reports, u"allDevicesTotals"_s));
    keepPicture(reports, "reports-shared-totals", false);

    test::child<DisclosureSection>(*section, u"manageSharedData"_s)->setExpanded(true);
    QTest::mouseClick(test::child<QPushButton>(*section, u"deleteAccount"_s), Qt::LeftButton);
    ASSERT_NE(test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s), nullptr);
    EXPECT_EQ(test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s)->text(),
              u"Delete the account and shared time from all devices?"_s);
    keepPicture(*test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s),
                "account-delete-confirmation");
    // Found by role, then checked by text, so the test fails if the deletion loses its destructive
    // role as well as if its wording changes.
    QAbstractButton *destroy = nullptr;
    for (QAbstractButton *each :
         test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s)->buttons())
        if (test::shownChild<QMessageBox>(*section, u"accountConfirmation"_s)->buttonRole(each) ==
            QMessageBox::DestructiveRole)
            destroy = each;
    ASSERT_NE(destroy, nullptr);
    EXPECT_EQ(destroy->text(), u"Delete account"_s);
    // Queued only now: nothing is sent until the question has been confirmed.
    server.answer(204);
    destroy->click();
    finish();
    // The deletion is the last request; no device list is fetched after it.
    EXPECT_EQ(server.requests.back().method, "DELETE");
    EXPECT_FALSE(model->devices().hasAccount());
    EXPECT_TRUE(test::child<QWidget>(*section, u"signedOut"_s)->isVisibleTo(section.get()));
    // The reports page was not touched itself; it follows the model's loss of the account.
    EXPECT_FALSE(test::child<SharedTotals>(reports, u"allDevicesTotals"_s)->isVisibleTo(&reports));
}

} // namespace
} // namespace ombrel
