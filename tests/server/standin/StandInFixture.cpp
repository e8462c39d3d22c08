/*
 * Signs up users and runs Lua on the fixture's server, both by HTTP requests through `Ask`, so the
 * server must have been started.
 */
#include "StandInFixture.h"

#include "server/standin/Json.h"

using StandIn::Json;
using StandIn::JsonObject;

std::string StandInFixture::SignUp(const std::string& name) const {
    const HttpReply reply =
        Ask("POST", "/v2/account/authenticate/email?create=true&username=" + name,
            WriteJson(JsonObject{{"email", name + "@example.com"}, {"password", "password1"}}), "Basic Z2FtZWtleTo=");
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    return *StandIn::ParseJson(reply.Body).Find("token")->String();
}

// The source is quoted into one JSON string. A reply without a string payload is returned whole,
// so a failed comparison shows what came instead.
std::string StandInFixture::Run(const std::string& lua) const {
    const HttpReply reply = Ask("POST", "/v2/rpc/run?http_key=gamekey", StandIn::QuoteJson(lua));
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    const Json body = StandIn::ParseJson(reply.Body);
    const Json* payload = body.Find("payload");
    return payload != nullptr && payload->String() != nullptr ? *payload->String() : reply.Body;
}
