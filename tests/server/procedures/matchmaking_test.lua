-- New matches: random requests paired by rating or given a bot, challenges, the limit of open matches, and
-- requests that race each other.
package.path = (arg[0]:match("^(.*)/[^/]*$") or ".") .. "/support/?.lua;" .. package.path
local t = require("harness")
local nk = t.nk

local function request(user_id)
    return t.ok("v1_game_requests", user_id, { game = t.GAME })
end

local function challenge(user_id, friend_id)
    return t.call("v1_game_requests_friend", user_id, { game = t.GAME, friend_id = friend_id })
end

local function set_rating(user_id, rating)
    nk.storage_write({ { collection = "vorn_players", key = user_id, value = { rating = { rating = rating } } } })
end

-- The opponents of the player's matches, and the number of requests still waiting.
local function opponents(user_id)
    local found = {}
    local waiting = 0
    for _, row in ipairs(t.games(user_id)) do
        if row.matchmaking and (row.activePlayerId or "") == "" then
            waiting = waiting + 1
        else
            found[#found + 1] = row.player_id_0 == user_id and row.player_id_1 or row.player_id_0
        end
    end
    return found, waiting
end

local function bot_ids()
    local ids = {}
    for _, bot in ipairs(t.list(t.stored("vorn_roster").bots.bots)) do
        ids[bot.user_id] = bot.name
    end
    return ids
end

t.run({
    { "a random request meets the waiting player nearest in rating, never itself or someone blocked", function()
        nk.env = t.env({ BOT_AFTER_SECONDS = "3600" })
        local users = {}
        for _, name in ipairs({ "ada", "bob", "cy", "eve" }) do
            users[name] = nk.add_user(name)
        end
        set_rating(users.bob, 1700)
        set_rating(users.cy, 1450)
        set_rating(users.ada, 1400)
        set_rating(users.eve, 1690)
        t.ok("v1_set_notifications", users.cy, { game_id = t.GAME, token = "phone", enabled = true })
        -- Blocks keep bob and cy apart, and eve from bob.
        nk.block(users.bob, users.cy)
        nk.block(users.eve, users.bob)
        t.eq(request(users.bob).running_game_id, "", "bob waits")
        t.eq(request(users.cy).running_game_id, "", "cy waits")
        t.eq(request(users.cy).running_game_id, "", "cy's second request waits beside the first")
        local ada = request(users.ada)
        t.truthy(ada.running_game_id ~= "" and ada.id ~= "", "ada is paired")
        t.eq(opponents(users.ada)[1], users.cy, "ada meets the nearer rating")
        local met, waiting = opponents(users.cy)
        t.eq(met[1], users.ada, "cy's match")
        t.eq(waiting, 1, "cy's other request")
        t.eq(#nk.world.notifications, 1, "one notification")
        t.eq(nk.world.notifications[1].user_id, users.cy, "to the subscribed player who waited")
        -- bob is nearest to eve, but she has blocked him.
        t.truthy(request(users.eve).running_game_id ~= "", "eve is paired")
        t.eq(opponents(users.eve)[1], users.cy, "eve meets the next nearest")
        local _, bob_waiting = opponents(users.bob)
        t.eq(bob_waiting, 1, "bob still waits")
    end },

    { "a bot takes a request at once, or once it has waited long enough", function()
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local reply = request(ada)
        t.truthy(reply.running_game_id ~= "", "a bot at once by default")
        local bots = bot_ids()
        t.truthy(bots[opponents(ada)[1]] ~= nil, "ada's opponent is a bot")
        t.eq(#nk.users_get_username({ "Anna" }), 1, "the bots are accounts")
        local accounts = 0
        for _ in pairs(nk.world.users) do
            accounts = accounts + 1
        end
        nk.env = t.env({ BOT_AFTER_SECONDS = "60" })
        t.eq(request(bob).running_game_id, "", "with a wait, the request waits")
        t.advance(59)
        local _, waiting = opponents(bob)
        t.eq(waiting, 1, "before its time")
        t.advance(1)
        local met, still = opponents(bob)
        t.eq(still, 0, "no request waits")
        t.truthy(bots[met[1]] ~= nil, "bob's opponent is a bot")
        local now = 0
        for _ in pairs(nk.world.users) do
            now = now + 1
        end
        t.eq(now, accounts, "the bots are made once")
        -- Nobody meets a bot they blocked.
        local cy = nk.add_user("cy")
        for id, name in pairs(bots) do
            if name ~= "Zoe" then
                nk.block(cy, id)
            end
        end
        nk.env = t.env()
        request(cy)
        t.eq(bots[opponents(cy)[1]], "Zoe", "the one bot not blocked")
        t.eq(#t.list(t.stored("vorn_queue").random.waiting), 0, "the queue is empty")
    end },

    { "the bots' names are held, and only the check works without a user", function()
        nk.add_user("ada", "Ada@Example.com")
        local cases = {
            { { name = "Anna" }, true, false },
            { { name = "Nikolaos\194\160" }, true, false },
            { { name = "ada" }, true, false },
            { { name = "Ada" }, false, false },
            { { mail = "ada@example.com" }, false, true },
            { { mail = "ADA@example.com" }, false, true },
            { { name = "zed", mail = "zed@example.com" }, false, false },
        }
        for _, case in ipairs(cases) do
            local reply = t.ok("v1_check_user", nil, case[1])
            local what = t.json.encode(case[1])
            t.eq(reply.name, case[2], what .. " name")
            t.eq(reply.mail, case[3], what .. " mail")
        end
    end },

    { "at most 21 open matches and requests", function()
        nk.env = t.env({ BOT_AFTER_SECONDS = "3600" })
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        t.eq(request(bob).running_game_id, "", "bob waits")
        t.truthy(request(ada).running_game_id ~= "", "one match")
        for _ = 2, 21 do
            t.eq(request(ada).running_game_id, "", "a waiting request")
        end
        local before = t.snapshot()
        local _, err = t.call("v1_game_requests", ada, { game = t.GAME })
        t.truthy(err ~= nil, "the 22nd is refused")
        t.same_storage(before, "after the refusal")
        -- Giving up a match or a waiting request makes room.
        local match_id, request_id
        for _, row in ipairs(t.games(ada)) do
            if (row.activePlayerId or "") ~= "" then
                match_id = row.id
            else
                request_id = row.id
            end
        end
        for _, id in ipairs({ match_id, request_id }) do
            t.ok("v1_send_turn", ada, { game_id = t.GAME, running_game_id = id, abandon = true })
            t.eq(request(ada).running_game_id, "", "room again")
        end
        t.eq(#t.list(t.stored("vorn_queue").random.waiting), 21, "the queue holds what waits")
    end },

    { "a challenge goes only to a friend or a former opponent", function()
        nk.env = t.env({ BOT_AFTER_SECONDS = "3600" })
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local cy = nk.add_user("cy")
        local dan = nk.add_user("dan")
        local eve = nk.add_user("eve")
        nk.befriend(ada, bob)
        nk.set_friend_state(ada, dan, 1)
        nk.set_friend_state(dan, ada, 2)
        nk.befriend(ada, eve)
        nk.block(eve, ada)
        local before = t.snapshot()
        for _, case in ipairs({ { cy, "a stranger" }, { dan, "an invitation not yet accepted" },
            { eve, "a friend who blocked" }, { ada, "oneself" }, { "bot", "no user" } }) do
            local _, err = challenge(ada, case[1])
            t.truthy(err ~= nil, case[2] .. " is refused")
        end
        t.same_storage(before, "after the refusals")
        local match = challenge(ada, bob)
        t.truthy(match and match.running_game_id ~= "", "a friend")
        t.eq(opponents(bob)[1], ada, "the friend's match")
        -- cy becomes a former opponent through a random match.
        request(cy)
        request(ada)
        t.truthy(challenge(cy, ada).running_game_id ~= "", "a former opponent")
    end },

    { "requests that race each other are retried until they are written", function()
        nk.env = t.env({ BOT_AFTER_SECONDS = "3600" })
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local raced = false
        nk.world.before_write = function(batch)
            if not raced and batch[1].collection ~= "vorn_roster" then
                raced = true
                t.eq(request(bob).running_game_id, "", "bob's request, written first, waits")
            end
        end
        local reply = request(ada)
        t.truthy(raced, "the requests raced")
        t.truthy(reply.running_game_id ~= "", "ada's request, tried again, meets bob")
        t.eq(opponents(ada)[1], bob, "ada's match")
        local met, waiting = opponents(bob)
        t.eq(met[1], ada, "bob's match")
        t.eq(waiting, 0, "bob's request is taken")
        t.eq(#t.list(t.stored("vorn_queue").random.waiting), 0, "the queue is empty")
    end },
})
