-- The bots are real accounts, made once from the validation service's list. Each has a random secret that is kept
-- nowhere, so nobody can sign in to one. Their names are held from the moment the list is known, so that nobody
-- takes one first; a name that a person held already stays theirs and that bot is left out.
local nk = require("nakama")
local util = require("vorn.util")
local validator = require("vorn.validator")

local M = {}

local COLLECTION = "vorn_roster"
local KEY = "bots"
-- How long one call may take to make the accounts before another takes the work over.
local CLAIM_MS = 60000

local function read()
    local objects = nk.storage_read({ { collection = COLLECTION, key = KEY } })
    local object = objects[1]
    if object == nil then
        return nil, "*"
    end
    return object.value, object.version
end

-- Writes the roster; false when somebody else wrote it first.
local function write(value, version)
    value.n = (value.n or 0) + 1
    local ok, err = util.try(function()
        return nk.storage_write({
            { collection = COLLECTION, key = KEY, value = value, version = version, permission_read = 0,
                permission_write = 0 },
        })
    end)
    if ok then
        return true, err[1].version
    end
    if type(err) == "string" and err:find("version check failed", 1, true) then
        return false, nil
    end
    error(err, 0)
end

local function is_taken(err)
    return type(err) == "string" and err:find("already in use", 1, true) ~= nil
end

local function known(value, name)
    for _, bot in ipairs(util.list(value.bots)) do
        if bot.name == name then
            return true
        end
    end
    return util.contains(util.list(value.held), name)
end

-- Makes the accounts that are missing, writing after each so that the work survives a call cut off half-way.
local function make(value, version)
    for _, bot in ipairs(util.list(value.pending)) do
        if not known(value, bot.name) then
            local ok, user_id = util.try(function()
                return nk.authenticate_custom("bot-" .. nk.uuid_v4(), bot.name, true)
            end)
            if ok then
                nk.account_update_id(user_id, nil, nil, bot.name)
                local bots = util.list(value.bots)
                table.insert(bots, { user_id = user_id, name = bot.name, config = bot.config })
                value.bots = bots
            elseif is_taken(user_id) then
                nk.logger_warn("a person holds the bot name " .. bot.name .. ", so that bot is left out")
                local held = util.list(value.held)
                table.insert(held, bot.name)
                value.held = held
            else
                error(user_id, 0)
            end
            value.claimed_ms = nk.time()
            local written, next_version = write(value, version)
            if not written then
                return nil
            end
            version = next_version
        end
    end
    value.done = true
    value.pending = nil
    write(value, version)
    return value
end

-- The roster, made first when it is not. While another call is making it, the bots made so far.
-- Gives a table with `bots` (user_id, name, config) and `names`, every bot name held.
function M.ensure(ctx)
    for _ = 1, 5 do
        local value, version = read()
        if value ~= nil and value.done then
            return value
        end
        if value ~= nil and ctx.now_ms - (value.claimed_ms or 0) < CLAIM_MS then
            return value
        end
        local claim = value
        if claim == nil then
            local reply = validator.must(ctx, { cmd = "ai_setup" })
            local names = {}
            local pending = {}
            -- The passwords in the reply are not kept.
            for _, bot in ipairs(util.list(reply.ai_users)) do
                if util.text(bot.name) ~= "" then
                    table.insert(names, bot.name)
                    table.insert(pending, { name = bot.name, config = util.text(bot.config) })
                end
            end
            claim = { names = names, pending = pending, bots = {}, held = {} }
        end
        claim.claimed_ms = ctx.now_ms
        local written, next_version = write(claim, version)
        if written then
            local made = make(claim, next_version)
            if made ~= nil then
                return made
            end
        end
    end
    return { bots = {}, names = {} }
end

function M.bot_by_id(roster, user_id)
    for _, bot in ipairs(util.list(roster.bots)) do
        if bot.user_id == user_id then
            return bot
        end
    end
    return nil
end

function M.bot_by_name(roster, name)
    for _, bot in ipairs(util.list(roster.bots)) do
        if bot.name == name then
            return bot
        end
    end
    return nil
end

function M.is_bot_name(roster, name)
    return util.contains(util.list(roster.names), name)
end

-- The stored roster without making it, for calls that only need to know who is a bot.
function M.current()
    local value = read()
    return value or { bots = {}, names = {} }
end

return M
