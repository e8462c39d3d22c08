-- The validation service holds every rule: boards, verdicts on turns, the bots' turns and ratings. This module only
-- stores what it answers.
local nk = require("nakama")
local util = require("vorn.util")

local M = {}

local TIMEOUT_MS = 5000

local function endpoint(url)
    if url:sub(-5) == "/exec" then
        return url
    end
    if url:sub(-1) == "/" then
        return url .. "exec"
    end
    return url .. "/exec"
end

-- The service's reply to `request`, whatever its `result`. It refuses when the service cannot be reached or
-- answers something unreadable, so that nothing is written.
function M.ask(ctx, request)
    if ctx.validator_url == "" then
        nk.logger_error("VALIDATOR_URL is not set")
        util.refuse("The game server cannot check matches at the moment.")
    end
    local body = nk.json_encode(request)
    local ok, status, _, reply = util.try(function()
        return nk.http_request(endpoint(ctx.validator_url), "POST", { ["Content-Type"] = "application/json" }, body,
            TIMEOUT_MS)
    end)
    if not ok then
        nk.logger_warn("the validation service is unreachable: " .. tostring(status))
        util.refuse("The game server cannot check matches at the moment.")
    end
    if status ~= 200 then
        nk.logger_warn(string.format("the validation service answered %d to %s", status, request.cmd))
        util.refuse("The game server cannot check matches at the moment.")
    end
    local decoded, value = util.try(function()
        return nk.json_decode(reply)
    end)
    if not decoded or type(value) ~= "table" then
        nk.logger_warn("the validation service answered something unreadable to " .. request.cmd)
        util.refuse("The game server cannot check matches at the moment.")
    end
    return value
end

-- The reply of a command that has to succeed.
function M.must(ctx, request)
    local reply = M.ask(ctx, request)
    if reply.result ~= "ok" then
        nk.logger_error(string.format("the validation service refused %s: %s", request.cmd, util.text(reply.message)))
        util.refuse("The game server cannot check matches at the moment.")
    end
    return reply
end

return M
