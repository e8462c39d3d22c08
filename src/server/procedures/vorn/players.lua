-- One stored object per player, under the player's user id: the matches and waiting requests they are in, their
-- rating, how many matches they started, whom they have played, and their devices' notification choices.
local nk = require("nakama")
local util = require("vorn.util")

local M = {}

M.COLLECTION = "vorn_players"
-- Open matches and waiting requests, together.
M.MAX_OPEN = 21
-- Devices whose notification choice is kept.
local MAX_TOKENS = 8

function M.ref(user_id)
    return { M.COLLECTION, user_id }
end

-- The player's object, with every field in place; it is stored only once it is handed to `put`. Every call
-- within one transaction gives the same table.
function M.get(tx, user_id)
    local value = tx:value(M.COLLECTION, user_id)
    value.matches = util.list(value.matches)
    value.requests = util.list(value.requests)
    if type(value.opponents) ~= "table" then
        value.opponents = {}
    end
    if type(value.tokens) ~= "table" then
        value.tokens = {}
    end
    value.started = value.started or 0
    return value
end

function M.put(tx, user_id, value)
    tx:put(M.COLLECTION, user_id, value)
end

-- What the validation service expects of a rating; a newcomer's is 0.
function M.rating(player, user_id)
    local rating = type(player.rating) == "table" and player.rating or {}
    return {
        playerId = user_id,
        rating = rating.rating or 0,
        extra0 = rating.extra0 or 0,
        extra1 = rating.extra1 or 0,
        extra2 = rating.extra2 or 0,
    }
end

function M.set_rating(player, rating)
    player.rating = {
        rating = rating.rating or 0,
        extra0 = rating.extra0 or 0,
        extra1 = rating.extra1 or 0,
        extra2 = rating.extra2 or 0,
    }
end

function M.is_subscribed(player)
    for _, enabled in pairs(player.tokens) do
        if enabled == true then
            return true
        end
    end
    return false
end

function M.set_token(player, token, enabled)
    if player.tokens[token] == nil then
        local count = 0
        for _ in pairs(player.tokens) do
            count = count + 1
        end
        if count >= MAX_TOKENS then
            util.refuse("Too many devices ask for notifications.")
        end
    end
    player.tokens[token] = enabled
end

-- Whom the user has blocked, as a set of user ids.
function M.blocked_by(user_id)
    local blocked = {}
    local friends = nk.friends_list(user_id, 1000, 3, nil)
    for _, friend in ipairs(friends or {}) do
        if friend.user and friend.user.user_id then
            blocked[friend.user.user_id] = true
        end
    end
    return blocked
end

function M.are_friends(user_id, other_id)
    local friends = nk.friends_list(user_id, 1000, 0, nil)
    for _, friend in ipairs(friends or {}) do
        if friend.state == 0 and friend.user and friend.user.user_id == other_id then
            return true
        end
    end
    return false
end

-- Names by user id, the display name where there is one. Unknown ids are left out.
function M.names(user_ids)
    local wanted = {}
    local seen = {}
    for _, user_id in ipairs(user_ids) do
        if util.is_uuid(user_id) and not seen[user_id] then
            seen[user_id] = true
            table.insert(wanted, user_id)
        end
    end
    local names = {}
    if #wanted == 0 then
        return names
    end
    for _, user in ipairs(nk.users_get_id(wanted)) do
        local name = user.display_name
        if type(name) ~= "string" or name == "" then
            name = user.username
        end
        names[user.user_id] = name
    end
    return names
end

return M
