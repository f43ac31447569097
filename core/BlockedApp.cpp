/*
 * Writes and reads one chosen application as a JSON object with the keys "id" and "name".
 */
#include "BlockedApp.h"

namespace ombrel {

Json BlockedApp::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["name"] = name;
    return j;
}

BlockedApp BlockedApp::fromJson(const Json &j)
{
    json::object(j, "blocked app");
    BlockedApp app;
    app.id = json::requiredString(j, "id");
    app.name = json::requiredString(j, "name");
    return app;
}

} // namespace ombrel
