#pragma once

#include "platform/HttpTransport.h"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace ombrel::test {

// Records every request and answers from a script, one reply per request (204 with no body
// when the script is empty). Replies are delivered by deliver(), never from inside send, as
// the port promises.
class FakeHttpTransport final : public platform::HttpTransport
{
public:
    std::vector<platform::HttpRequest> requests;
    std::deque<platform::HttpReply> script;

    void answer(int status, std::string body = {})
    {
        script.push_back({platform::HttpReply::Outcome::response, status, std::move(body)});
    }
    void fail(platform::HttpReply::Outcome outcome) { script.push_back({outcome, 0, {}}); }

    void send(platform::HttpRequest request, std::function<void(platform::HttpReply)> done) override
    {
        requests.push_back(std::move(request));
        platform::HttpReply reply{platform::HttpReply::Outcome::response, 204, {}};
        if (!script.empty()) {
            reply = std::move(script.front());
            script.pop_front();
        }
        m_pending.emplace_back(std::move(reply), std::move(done));
    }

    // Completes every pending exchange in the order sent.
    void deliver()
    {
        while (!m_pending.empty()) {
            auto [reply, done] = std::move(m_pending.front());
            m_pending.pop_front();
            done(std::move(reply));
        }
    }

private:
    std::deque<std::pair<platform::HttpReply, std::function<void(platform::HttpReply)>>> m_pending;
};

} // namespace ombrel::test
