#include "ActivityIdentity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace ombrel;

namespace {

struct Case
{
    std::string address;
    std::optional<std::string> host;
};

void check(const Case &c)
{
    EXPECT_EQ(ActivityIdentity::hostname(c.address), c.host) << "address: " << c.address;
}

} // namespace

TEST(Hostname, NormalisesWebAddresses)
{
    const Case cases[] = {
        {"https://WWW.Example.COM:8443/path/a?q=1&r=2#frag", "example.com"},
        {"HTTPS://news.example.org/", "news.example.org"},
        {"HtTp://example.org", "example.org"},
        {"http://www.www.example.com/", "www.example.com"},
        {"https://mail.example.com", "mail.example.com"},
        {"https://example.com./", "example.com."},
        {"http://www./", ""},
        {"http://www.", ""},
        {"https://user:secret@Example.com:80/x", "example.com"},
        {"https://example.com?x=1", "example.com"},
        {"https://example.com#top", "example.com"},
        {"https://ex%41mple.com/", "ex%41mple.com"},
        {"http://[::1]:8080/", "::1"},
        {"http://[2001:DB8::1]/", "2001:db8::1"},
        {"http://127.0.0.1:3000/app", "127.0.0.1"},
        {"https://example.com:/", "example.com"},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(Hostname, RefusesOtherSchemesAndBareHosts)
{
    const Case cases[] = {
        {"example.com", std::nullopt},
        {"www.example.com/path", std::nullopt},
        {"file:///Users/me/notes.txt", std::nullopt},
        {"ftp://files.example.com/", std::nullopt},
        {"javascript:", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"about:blank", std::nullopt},
        {"chrome://settings", std::nullopt},
        {"data:text/html,<b>hi</b>", std::nullopt},
        {"httpx://example.com", std::nullopt},
        {"mailto:someone@example.com", std::nullopt},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(Hostname, RefusesMalformedAndHostileInput)
{
    const Case cases[] = {
        {"", std::nullopt},
        {"http://@", std::nullopt},
        {"http://", std::nullopt},
        {"https:///path", std::nullopt},
        {"http:example.com", std::nullopt},
        {"http:/example.com", std::nullopt},
        {"://example.com", std::nullopt},
        {"1http://example.com", std::nullopt},
        {"http://exa mple.com/", std::nullopt},
        {" http://example.com", std::nullopt},
        {"http://example.com/a b", std::nullopt},
        {"http://example.com\n", std::nullopt},
        {std::string("http://exa\0mple.com", 19), std::nullopt},
        {"http://ex\xC3\xA4mple.com/", std::nullopt},
        {"http://example.com:80a/", std::nullopt},
        {"http://example.com:8080:90/", std::nullopt},
        {"http://a@b@example.com/", std::nullopt},
        {"http://[::1/", std::nullopt},
        {"http://[]/", std::nullopt},
        {"http://[example.com]/", std::nullopt},
        {"http://[::1]x/", std::nullopt},
        {"http://exam<ple.com/", std::nullopt},
        {"http://example.com/%zz#a#b", std::nullopt},
        {"http://example%2.com/", std::nullopt},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(Hostname, RefusesOversizedInputWithoutWorkingThroughIt)
{
    std::string longHost(300, 'a');
    check({"https://" + longHost + ".com/", std::nullopt});
    std::string hugePath = "https://example.com/" + std::string(70 * 1024, 'x');
    check({hugePath, std::nullopt});
    // A long but ordinary query is still an address.
    std::string longQuery = "https://www.example.com/search?q=" + std::string(8000, 'q');
    check({longQuery, "example.com"});
    std::string manyAts = "http://" + std::string(10000, '@') + "example.com/";
    check({manyAts, std::nullopt});
}
