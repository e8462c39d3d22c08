-- What the procedures share: refusals, payloads, settings and plain values.
-- The interpreter differs from standard Lua in ways that raise no error: no multiple assignment to existing locals,
-- xpcall rather than pcall, lists shortened only with table.remove, numbers parsed from plain digits only.
local nk = require("nakama")

local M = {}

-- A refusal travels as a table, so that it can be told from a fault of the module or of the server.
function M.refuse(text)
    error({ refusal = text }, 0)
end

function M.is_refusal(err)
    return type(err) == "table" and type(err.refusal) == "string"
end

-- Catches what `fn` raises; pcall would split the upvalues of every running closure here.
function M.try(fn)
    return xpcall(fn, function(e)
        return e
    end)
end

function M.text(value)
    if type(value) == "string" then
        return value
    end
    return ""
end

function M.flag(value)
    return value == true
end

-- A list decoded from JSON, or an empty one for anything else.
function M.list(value)
    if type(value) ~= "table" then
        return {}
    end
    local items = {}
    local i = 1
    while value[i] ~= nil do
        table.insert(items, value[i])
        i = i + 1
    end
    return items
end

function M.decode(payload)
    if type(payload) ~= "string" or payload == "" then
        M.refuse("The request is empty.")
    end
    local ok, value = M.try(function()
        return nk.json_decode(payload)
    end)
    if not ok or type(value) ~= "table" then
        M.refuse("The request is not readable.")
    end
    return value
end

function M.is_uuid(text)
    if type(text) ~= "string" then
        return false
    end
    local found = text:match("^%x%x%x%x%x%x%x%x%-%x%x%x%x%-%x%x%x%x%-%x%x%x%x%-%x%x%x%x%x%x%x%x%x%x%x%x$")
    return found ~= nil
end

-- A whole number of seconds from the environment, which holds only strings.
function M.seconds(env, name, default)
    local value = env and env[name]
    if type(value) ~= "string" then
        return default
    end
    local digits = value:match("^%s*(%d+)%s*$")
    if digits == nil then
        return default
    end
    return tonumber(digits)
end

-- What a call needs to know of its context, read once.
function M.call_context(context)
    local env = context.env or {}
    local now_ms = nk.time()
    return {
        user_id = context.user_id,
        validator_url = M.text(env.VALIDATOR_URL),
        turn_seconds = M.seconds(env, "TURN_SECONDS", 259200),
        bot_after_seconds = M.seconds(env, "BOT_AFTER_SECONDS", 0),
        now_ms = now_ms,
        now = math.floor(now_ms / 1000),
    }
end

function M.contains(list, wanted)
    for _, item in ipairs(list) do
        if item == wanted then
            return true
        end
    end
    return false
end

-- A copy of the list without the items for which `drop` is true.
function M.without(list, drop)
    local kept = {}
    for _, item in ipairs(list) do
        if not drop(item) then
            table.insert(kept, item)
        end
    end
    return kept
end

return M
