-- The first matches that the tutorial hands over: against bots, once, before anything else, and unrated.
package.path = (arg[0]:match("^(.*)/[^/]*$") or ".") .. "/support/?.lua;" .. package.path
local t = require("harness")
local boards = require("nearly_won")
local nk = t.nk

-- A scripted match on the nearly won board, the bot in the first seat.
local function script(user_id, bot_to_move, opponent)
    local board = bot_to_move and boards.opponent_to_move or boards.player_to_move
    local state = board:gsub("SELF", user_id)
    return { current = state, initial = state, history = {}, opponent_name = opponent or "Anna",
        is_opponent_active_player = bot_to_move, is_self_player_0 = false }
end

local function set_up(user_id, states)
    return t.call("v1_set_post_tutorial_state", user_id, { game_id = t.GAME, states = states })
end

local function rating(user_id)
    return t.json.decode(nk.call("v1_get_rating", user_id, { player_id = user_id, game_id = t.GAME }))
end

t.run({
    { "scripted matches are played against their bots and left unrated", function()
        local ada = nk.add_user("ada")
        local anna = script(ada, true)
        anna.history = { { payload = '{"turns":[]}', is_self = true }, { payload = '{"turns":{}}', is_self = false } }
        t.eq(select(2, set_up(ada, { anna, script(ada, false, "Benjamin") })), nil, "accepted")
        local rows = t.games(ada)
        t.eq(#rows, 2, "two matches")
        local by_bot = {}
        for _, row in ipairs(rows) do
            by_bot[row.opponent_name] = row
        end
        t.truthy(by_bot.Anna.activePlayerId ~= ada, "Anna to move")
        local history = t.list(t.state(ada, by_bot.Anna.id).turns)
        t.eq(#history, 2, "the script's turns")
        t.eq(history[1].player_id, ada, "the player's turn")
        t.eq(history[2].player_id, by_bot.Anna.player_id_0, "the bot's turn")
        t.eq(history[2].payload, anna.history[2].payload, "a turn as it was sent")
        t.eq(by_bot.Benjamin.activePlayerId, ada, "ada to move against Benjamin")
        t.eq(t.move(ada, by_bot.Benjamin.id), nil, "ada's winning turn")
        t.advance(0.3)
        local anna_id = by_bot.Anna.player_id_0
        for _, row in ipairs(t.games(ada)) do
            t.truthy(row.finished, row.opponent_name .. "'s match is over")
            t.eq(row.winner, row.opponent_name == "Benjamin", "ada's win against " .. row.opponent_name)
            t.eq(row.looser, row.opponent_name == "Anna", "ada's loss against " .. row.opponent_name)
            t.eq(row.rating_new, 0, "unrated")
        end
        t.eq(rating(ada).rating, 0, "ada is unrated")
        t.eq(rating(ada).matches_started, 0, "no match started")
        t.eq(rating(anna_id).rating, 0, "the bot is unrated")
        t.eq(rating(anna_id).name, "Anna", "the bot's name")
    end },

    { "scripted matches are taken once, before any other match, at most five, against bots only", function()
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local six = {}
        for i = 1, 6 do
            six[i] = script(ada, false)
        end
        local empty = script(ada, false)
        empty.current = ""
        for _, case in ipairs({
            { six, "six" },
            { { script(ada, false, "bob") }, "a person as the opponent" },
            { { script(ada, false, "Nobody") }, "an unknown opponent" },
            { { empty }, "no state" },
        }) do
            t.truthy(select(2, set_up(ada, case[1])) ~= nil, case[2] .. " is refused")
        end
        t.eq(#t.games(ada), 0, "nothing set up")
        local five = {}
        for i = 1, 5 do
            five[i] = script(ada, false)
        end
        t.eq(select(2, set_up(ada, five)), nil, "five are accepted")
        t.eq(#t.games(ada), 5, "five matches")
        local before = t.snapshot()
        t.eq(select(2, set_up(ada, { script(ada, false) })), nil, "a second time finds them there")
        t.same_storage(before, "after the second time")
        t.ok("v1_game_requests", bob, { game = t.GAME })
        t.truthy(select(2, set_up(bob, { script(bob, false) })) ~= nil, "after another match it is refused")
    end },
})
