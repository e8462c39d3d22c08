-- Matches from the first turn to the rating: bots, turns, refusals, repeats and expired turns.
package.path = (arg[0]:match("^(.*)/[^/]*$") or ".") .. "/support/?.lua;" .. package.path
local t = require("harness")
local nk = t.nk

local function bot_match(user_id)
    local reply = t.ok("v1_game_requests", user_id, { game = t.GAME })
    t.truthy(reply.running_game_id ~= "", "a bot takes the request at once")
    return reply.running_game_id
end

-- Two people in one match, through the queue.
local function paired(a, b)
    nk.env = t.env({ BOT_AFTER_SECONDS = "3600" })
    t.eq(t.ok("v1_game_requests", a, { game = t.GAME }).running_game_id, "", "the first request waits")
    local match_id = t.ok("v1_game_requests", b, { game = t.GAME }).running_game_id
    t.truthy(match_id ~= "", "the second request is paired")
    return match_id
end

local function row(user_id, match_id)
    for _, game in ipairs(t.games(user_id)) do
        if game.id == match_id then
            return game
        end
    end
    error("no row for the match " .. match_id)
end

local function subscribe(user_id)
    t.ok("v1_set_notifications", user_id, { game_id = t.GAME, token = "device-" .. user_id, enabled = true })
end

local function notes_to(user_id, code)
    local count = 0
    for _, note in ipairs(nk.world.notifications) do
        if note.user_id == user_id and note.code == code then
            count = count + 1
        end
    end
    return count
end

-- Plays until the match is over, each side's turn found by the service; gives the number of turns. Matches
-- mostly end within 50 turns, but the service's bots can circle for ever on some boards: then the player to
-- move gives up, which ends the match as well.
local function play_out(players, match_id)
    for turns = 0, 200 do
        local state = t.state(players[1], match_id)
        if state.active_player_id == nil or state.active_player_id == "" then
            return turns
        end
        if turns == 200 then
            t.ok("v1_send_turn", state.active_player_id,
                { game_id = t.GAME, running_game_id = match_id, abandon = true })
            return turns
        end
        t.eq(t.move(state.active_player_id, match_id), nil, "a legal turn")
    end
end

t.run({
    { "a bot's reply falls due 0.3 s after the turn", function()
        local ada = nk.add_user("ada")
        local match_id = bot_match(ada)
        for _ = 1, 2 do
            local before = row(ada, match_id)
            if before.activePlayerId == ada then
                t.eq(t.move(ada, match_id), nil, "the player's turn")
            end
            local turns = #t.list(t.state(ada, match_id).turns)
            t.advance(0.299)
            t.truthy(row(ada, match_id).activePlayerId ~= ada, "the bot has not answered before its time")
            t.eq(#t.list(t.state(ada, match_id).turns), turns, "turns before the bot's time")
            t.advance(0.001)
            t.eq(row(ada, match_id).activePlayerId, ada, "the bot has answered")
            t.eq(#t.list(t.state(ada, match_id).turns), turns + 1, "turns after the bot's time")
        end
    end },

    { "a whole match ends in one rating of both players", function()
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local match_id = paired(ada, bob)
        subscribe(bob)
        local turns = play_out({ ada, bob }, match_id)
        t.truthy(turns > 1, "both played")
        local rows = { row(ada, match_id), row(bob, match_id) }
        t.truthy(rows[1].finished and rows[2].finished, "finished for both")
        t.truthy(rows[1].winner ~= rows[2].winner and rows[1].looser == rows[2].winner, "one winner, one loser")
        t.truthy(not rows[1].matchmaking and not rows[2].matchmaking, "not a waiting request")
        t.truthy(notes_to(bob, 1) > 0, "the subscribed player heard of turns")
        t.eq(notes_to(ada, 1), 0, "nobody else did")
        local ratings = {}
        for i, user_id in ipairs({ ada, bob }) do
            local rating = t.json.decode(nk.call("v1_get_rating", user_id, { player_id = user_id, game_id = t.GAME }))
            t.truthy(rating.rating > 0, "rated")
            t.eq(rows[i].rating_new, rating.rating, "the row's new rating")
            t.eq(rows[i].rating_old, 0, "a newcomer's old rating")
            t.eq(rating.matches_started, 1, "matches started")
            ratings[i] = rating.rating
        end
        t.truthy((ratings[1] > ratings[2]) == rows[1].winner, "the winner rates higher")
        -- Listing, reloading and giving up once it is over change nothing.
        local before = t.snapshot()
        t.games(ada)
        t.ok("v1_send_turn", ada, { game_id = t.GAME, running_game_id = match_id, abandon = true })
        t.same_storage(before, "a finished match")
        -- It stays in the list for six days.
        t.advance(6 * 24 * 3600)
        t.eq(#t.games(ada), 1, "listed for six days")
        t.advance(1)
        t.eq(#t.games(ada), 0, "and then no longer")
    end },

    { "a stranger, a turn out of order and an illegal turn are refused with nothing written", function()
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local eve = nk.add_user("eve")
        local match_id = paired(ada, bob)
        local mover = t.state(ada, match_id).active_player_id
        local waiter = mover == ada and bob or ada
        local turn, after = t.pick_turn(t.state(mover, match_id), mover)
        local before = t.snapshot()
        local send = function(user_id, payload)
            payload.game_id = t.GAME
            payload.running_game_id = match_id
            return select(2, t.call("v1_send_turn", user_id, payload))
        end
        for _, case in ipairs({
            { "a stranger opens it", select(2, t.call("v1_get_running_game_state", eve,
                { running_game_id = match_id })) },
            { "a stranger moves", send(eve, { turn = turn, state = after }) },
            { "a stranger gives up", send(eve, { abandon = true }) },
            { "a stranger nudges", select(2, t.call("v1_nudge", eve, { running_game_id = match_id })) },
            { "the waiting player moves", send(waiter, { turn = turn, state = after }) },
            { "an empty turn", send(mover, { turn = '{"turns":[]}', state = after }) },
            { "an unknown match", select(2, t.call("v1_get_running_game_state", ada, { running_game_id = "x" })) },
            { "no payload", select(2, t.call("v1_send_turn", ada, "")) },
        }) do
            t.truthy(type(case[2]) == "string" and case[2] ~= "", case[1] .. " is refused")
        end
        t.same_storage(before, "after the refusals")
        -- The bot's turn for the other side is legal on the board, but not this player's.
        local wrong = t.pick_turn(t.state(mover, match_id), waiter)
        t.truthy(send(mover, { turn = wrong, state = after }) ~= nil, "another player's turn is refused")
        t.same_storage(before, "after an illegal turn")
        t.eq(send(mover, { turn = turn, state = after }), nil, "the legal turn")
    end },

    { "an unreachable validation service is an error, with nothing written", function()
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local match_id = paired(ada, bob)
        local mover = t.state(ada, match_id).active_player_id
        local turn, after = t.pick_turn(t.state(mover, match_id), mover)
        nk.env = t.env({ VALIDATOR_URL = "http://127.0.0.1:9", BOT_AFTER_SECONDS = "0" })
        local before = t.snapshot()
        local _, err = t.call("v1_send_turn", mover,
            { game_id = t.GAME, running_game_id = match_id, turn = turn, state = after })
        t.truthy(err ~= nil, "the turn is an error")
        t.truthy(select(2, t.call("v1_game_requests", ada, { game = t.GAME })) ~= nil, "the request is an error")
        t.same_storage(before, "with the service away")
    end },

    { "only the check of a name or mail works without a user", function()
        for id in pairs(nk.procedures) do
            local reply = t.json.decode(nk.call(id, nil, { game_id = t.GAME, running_game_id = "x" }))
            if id == "v1_check_user" then
                t.eq(reply.error, nil, id)
            else
                t.eq(reply.error, "invalid_session", id)
            end
        end
    end },

    { "a repeated submission is acknowledged and changes nothing", function()
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local match_id = paired(ada, bob)
        local mover = t.state(ada, match_id).active_player_id
        local err, turn, after = t.move(mover, match_id)
        t.eq(err, nil, "the turn")
        local before = t.snapshot()
        local payload = { game_id = t.GAME, running_game_id = match_id, turn = turn, state = after }
        t.eq(select(2, t.call("v1_send_turn", mover, payload)), nil, "the repeat is acknowledged")
        t.same_storage(before, "after the repeat")
        t.eq(#t.list(t.state(ada, match_id).turns), 1, "turns")
    end },

    { "one nudge per turn reaches a subscribed opponent", function()
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local match_id = paired(ada, bob)
        subscribe(ada)
        subscribe(bob)
        for token, enabled in pairs({ ["device-" .. ada] = true, other = false }) do
            local reply = nk.call("v1_get_notifications", ada, { game_id = t.GAME, token = token })
            t.eq(t.json.decode(reply).enabled, enabled, "subscribed with " .. token)
        end
        local mover = t.state(ada, match_id).active_player_id
        local waiter = mover == ada and bob or ada
        t.eq(row(mover, match_id).is_nudge_allowed, false, "the player to move cannot nudge")
        t.eq(row(waiter, match_id).is_nudge_allowed, true, "the waiting player can")
        t.truthy(select(2, t.call("v1_nudge", mover, { running_game_id = match_id })), "nudging on one's turn")
        t.ok("v1_nudge", waiter, { running_game_id = match_id })
        t.eq(notes_to(mover, 3), 1, "the nudge")
        t.eq(row(waiter, match_id).is_nudge_allowed, false, "after nudging")
        t.truthy(select(2, t.call("v1_nudge", waiter, { running_game_id = match_id })), "a second nudge")
        t.eq(t.move(mover, match_id), nil, "the turn")
        t.eq(row(mover, match_id).is_nudge_allowed, true, "a new turn, a new nudge")
    end },

    { "a turn not made in time loses, and the match is rated", function()
        local ada = nk.add_user("ada")
        local bob = nk.add_user("bob")
        local match_id = paired(ada, bob)
        nk.env = t.env({ TURN_SECONDS = "100", BOT_AFTER_SECONDS = "3600" })
        local mover = t.state(ada, match_id).active_player_id
        local waiter = mover == ada and bob or ada
        t.eq(t.move(mover, match_id), nil, "the first turn")
        t.advance(100)
        t.eq(row(ada, match_id).finished, false, "in time")
        t.advance(1)
        local lost = row(mover, match_id)
        t.truthy(lost.finished and lost.winner and not lost.looser, "the player who waited wins")
        local won = row(waiter, match_id)
        t.truthy(won.looser and won.rating_new > 0, "the late player loses, rated")
        -- A bot's turn counts from when it fell due, however late somebody looks.
        nk.env = t.env({ TURN_SECONDS = "100" })
        local bot_game = bot_match(ada)
        if row(ada, bot_game).activePlayerId == ada then
            t.eq(t.move(ada, bot_game), nil, "ada's turn")
        end
        t.advance(100.2)
        local late = row(ada, bot_game)
        t.truthy(not late.finished and late.activePlayerId == ada, "the bot has answered, in time")
        t.advance(1)
        t.truthy(row(ada, bot_game).looser, "ada's turn has run out")
    end },
})
