-- The game's remote procedures. Each reads its request, changes the stored state in one batch and answers
-- {"error": ..., "data": ...}, except the two that the client reads without the envelope. Only "v1_check_user"
-- works without a user, and an `error` of "invalid_session" tells the client to sign in again.
local nk = require("nakama")
local matches = require("vorn.matches")
local players = require("vorn.players")
local roster = require("vorn.roster")
local store = require("vorn.store")
local util = require("vorn.util")

local M = {}

local QUEUE = { "vorn_queue", "random" }

local function queue_get(tx)
    local queue = tx:get(QUEUE[1], QUEUE[2]) or {}
    queue.waiting = util.list(queue.waiting)
    return queue
end

local function queue_put(tx, queue)
    tx:put(QUEUE[1], QUEUE[2], queue)
end

local function random_item(list)
    if #list == 0 then
        return nil
    end
    return list[math.random(1, #list)]
end

-- The two players in a random order: the first moves first.
local function shuffled(a, b)
    if math.random(1, 2) == 1 then
        return a, b
    end
    return b, a
end

local function bot_for(ctx, user_id)
    local blocked = players.blocked_by(user_id)
    local choices = util.without(util.list(roster.ensure(ctx).bots), function(bot)
        return blocked[bot.user_id] == true
    end)
    return random_item(choices)
end

local function bot_match(tx, ctx, game, user_id, bot)
    local first, second = shuffled(user_id, bot.user_id)
    return matches.create(tx, ctx, game, first, second,
        { bot = bot.user_id, bot_config = bot.config })
end

-- Loads the player's matches and counts those still open, with the waiting requests.
local function open_count(tx, player)
    local refs = {}
    for _, match_id in ipairs(player.matches) do
        table.insert(refs, matches.ref(match_id))
    end
    tx:load(refs)
    local count = #player.requests
    for _, match_id in ipairs(player.matches) do
        local match = matches.get(tx, match_id)
        if match ~= nil and not match.finished then
            count = count + 1
        end
    end
    return count
end

local function check_room(tx, user_id, player, whose)
    if open_count(tx, player) >= players.MAX_OPEN then
        if whose == "own" then
            util.refuse(string.format("You can have at most %d open matches.", players.MAX_OPEN))
        end
        util.refuse("Your opponent has too many open matches.")
    end
    return user_id
end

-- Plays due bot turns, ends expired turns, gives a bot to requests that have waited long enough and drops
-- finished matches that have been listed long enough. Gives the player's object.
local function bring_up_to_date(tx, ctx, user_id)
    local player = players.get(tx, user_id)
    local refs = { QUEUE }
    for _, match_id in ipairs(player.matches) do
        table.insert(refs, matches.ref(match_id))
    end
    tx:load(refs)
    local changed = false
    local kept = {}
    for _, match_id in ipairs(player.matches) do
        local match = matches.get(tx, match_id)
        if match ~= nil then
            matches.bring_up_to_date(tx, ctx, match)
            if matches.is_stale(ctx, match) then
                changed = true
            else
                table.insert(kept, match_id)
            end
        else
            changed = true
        end
    end
    if #player.requests > 0 then
        local waited = util.without(player.requests, function(request)
            return ctx.now_ms - (request.since_ms or 0) < ctx.bot_after_seconds * 1000
        end)
        for _, request in ipairs(waited) do
            local bot = bot_for(ctx, user_id)
            if bot ~= nil then
                local queue = queue_get(tx)
                queue.waiting = util.without(queue.waiting, function(entry)
                    return entry.id == request.id
                end)
                queue_put(tx, queue)
                player.requests = util.without(player.requests, function(entry)
                    return entry.id == request.id
                end)
                -- The new match joins the list through `create`, which gets this same table.
                player.matches = kept
                bot_match(tx, ctx, request.game, user_id, bot)
                kept = player.matches
                changed = true
            end
        end
    end
    if changed then
        player.matches = kept
        players.put(tx, user_id, player)
    end
    return player
end

local function list_row(match, user_id, names)
    local seat = matches.seat(match, user_id)
    local opponent = matches.other(match, user_id)
    return {
        id = match.id,
        name = match.name,
        opponent_name = names[opponent] or "",
        activePlayerId = match.active,
        creatorPlayerId = match.player_id_0,
        last_change = match.last_change,
        action_required = match.action_required,
        finished = match.finished,
        winner = match.finished and match.winner == user_id,
        looser = match.finished and match.looser == user_id,
        rating_old = match["rating_old_" .. seat] or 0,
        rating_new = match["rating_new_" .. seat] or 0,
        -- With no player to move, the client takes a match for a request still waiting.
        matchmaking = false,
        is_nudge_allowed = matches.is_nudge_allowed(match, user_id),
        player_id_0 = match.player_id_0,
        player_id_1 = match.player_id_1,
    }
end

-- Waiting requests first, then the matches by their last change, newest first.
local function by_change(a, b)
    if a.matchmaking_request ~= b.matchmaking_request then
        return a.matchmaking_request == true
    end
    if a.last_change ~= b.last_change then
        return a.last_change > b.last_change
    end
    return a.id < b.id
end

function M.list_running_games(ctx, payload)
    local game = util.text(payload)
    local user_id = ctx.user_id
    local found = store.run(function(tx)
        local player = bring_up_to_date(tx, ctx, user_id)
        local own = {}
        for _, match_id in ipairs(player.matches) do
            local match = matches.get(tx, match_id)
            if match ~= nil and (game == "" or match.game == "" or match.game == game) then
                table.insert(own, match)
            end
        end
        return { player = player, matches = own }
    end)
    local ids = { user_id }
    for _, match in ipairs(found.matches) do
        table.insert(ids, matches.other(match, user_id))
    end
    local names = players.names(ids)
    local rows = {}
    for _, request in ipairs(found.player.requests) do
        if game == "" or request.game == game then
            local since = math.floor((request.since_ms or 0) / 1000)
            table.insert(rows, {
                id = request.id,
                name = string.format("%s vs ???", names[user_id] or ""),
                opponent_name = "",
                last_change = since,
                action_required = since + ctx.turn_seconds,
                matchmaking = true,
                matchmaking_request = true,
                player_id_0 = user_id,
            })
        end
    end
    for _, match in ipairs(found.matches) do
        table.insert(rows, list_row(match, user_id, names))
    end
    table.sort(rows, by_change)
    for _, row in ipairs(rows) do
        row.matchmaking_request = nil
    end
    return { running_games = rows }
end

function M.get_running_game_state(ctx, payload)
    local request = util.decode(payload)
    local user_id = ctx.user_id
    local match = store.run(function(tx)
        local own = matches.own(tx, util.text(request.running_game_id), user_id)
        if matches.bring_up_to_date(tx, ctx, own) then
            matches.put(tx, own)
        end
        return own
    end)
    local opponent = matches.other(match, user_id)
    local names = players.names({ opponent })
    local turns = {}
    for _, turn in ipairs(match.turns) do
        table.insert(turns, { payload = turn.payload, player_id = turn.player_id })
    end
    return {
        id = match.id,
        opponent_name = names[opponent] or "",
        active_player_id = match.active,
        turns = turns,
        state = match.state,
        initial_state = match.initial_state,
        player_id_0 = match.player_id_0,
        player_id_1 = match.player_id_1,
    }
end

-- Giving up a request that still waits withdraws it; false when the id is no such request of the player.
local function cancel_request(tx, user_id, request_id)
    local player = players.get(tx, user_id)
    local waiting = util.without(player.requests, function(entry)
        return entry.id == request_id
    end)
    if #waiting == #player.requests then
        return false
    end
    player.requests = waiting
    players.put(tx, user_id, player)
    local queue = queue_get(tx)
    queue.waiting = util.without(queue.waiting, function(entry)
        return entry.id == request_id
    end)
    queue_put(tx, queue)
    return true
end

function M.send_turn(ctx, payload)
    local request = util.decode(payload)
    local user_id = ctx.user_id
    local turn = util.text(request.turn)
    store.run(function(tx)
        if util.flag(request.abandon) and cancel_request(tx, user_id, util.text(request.running_game_id)) then
            return
        end
        local match = matches.own(tx, util.text(request.running_game_id), user_id)
        if util.flag(request.abandon) then
            matches.abandon(tx, ctx, match, user_id)
            return
        end
        -- The client sends its turn again when reloading the match failed after it was sent.
        if turn ~= "" and match.last_sent[user_id] == turn and (match.finished or match.active ~= user_id) then
            return
        end
        if turn == "" then
            util.refuse("The turn is empty.")
        end
        matches.play(tx, ctx, match, user_id, turn, util.text(request.state))
    end)
    return {}
end

function M.nudge(ctx, payload)
    local request = util.decode(payload)
    local user_id = ctx.user_id
    store.run(function(tx)
        local match = matches.own(tx, util.text(request.running_game_id), user_id)
        matches.nudge(tx, ctx, match, user_id)
    end)
    return {}
end

function M.game_requests(ctx, payload)
    local request = util.decode(payload)
    local user_id = ctx.user_id
    local game = util.text(request.game)
    local request_id = nk.uuid_v4()
    local bots = roster.ensure(ctx)
    local blocked = players.blocked_by(user_id)
    return store.run(function(tx)
        local player = players.get(tx, user_id)
        check_room(tx, user_id, player, "own")
        local rating = players.rating(player, user_id).rating
        local queue = queue_get(tx)
        local candidates = util.without(queue.waiting, function(entry)
            return entry.user_id == user_id or entry.game ~= game or blocked[entry.user_id] == true
        end)
        table.sort(candidates, function(a, b)
            local da = math.abs((a.rating or 0) - rating)
            local db = math.abs((b.rating or 0) - rating)
            if da ~= db then
                return da < db
            end
            if a.since_ms ~= b.since_ms then
                return a.since_ms < b.since_ms
            end
            return a.id < b.id
        end)
        local partner = nil
        for _, entry in ipairs(candidates) do
            if not players.blocked_by(entry.user_id)[user_id] then
                partner = entry
                break
            end
        end
        if partner ~= nil then
            queue.waiting = util.without(queue.waiting, function(entry)
                return entry.id == partner.id
            end)
            queue_put(tx, queue)
            local other = players.get(tx, partner.user_id)
            other.requests = util.without(other.requests, function(entry)
                return entry.id == partner.id
            end)
            players.put(tx, partner.user_id, other)
            local first, second = shuffled(user_id, partner.user_id)
            local match = matches.create(tx, ctx, game, first, second, {})
            return { id = request_id, running_game_id = match.id }
        end
        if ctx.bot_after_seconds <= 0 then
            local choices = util.without(util.list(bots.bots), function(bot)
                return blocked[bot.user_id] == true
            end)
            local bot = random_item(choices)
            if bot ~= nil then
                local match = bot_match(tx, ctx, game, user_id, bot)
                return { id = request_id, running_game_id = match.id }
            end
        end
        table.insert(queue.waiting,
            { id = request_id, user_id = user_id, game = game, rating = rating, since_ms = ctx.now_ms })
        queue_put(tx, queue)
        table.insert(player.requests, { id = request_id, game = game, since_ms = ctx.now_ms })
        players.put(tx, user_id, player)
        return { id = request_id, running_game_id = "" }
    end)
end

function M.game_requests_friend(ctx, payload)
    local request = util.decode(payload)
    local user_id = ctx.user_id
    local friend_id = util.text(request.friend_id)
    local game = util.text(request.game)
    if not util.is_uuid(friend_id) or friend_id == user_id then
        util.refuse("You can challenge only your friends and former opponents.")
    end
    if players.blocked_by(user_id)[friend_id] or players.blocked_by(friend_id)[user_id] then
        util.refuse("You can challenge only your friends and former opponents.")
    end
    local is_friend = players.are_friends(user_id, friend_id)
    local bot = roster.bot_by_id(roster.current(), friend_id)
    local request_id = nk.uuid_v4()
    return store.run(function(tx)
        local player = players.get(tx, user_id)
        if not is_friend and not player.opponents[friend_id] then
            util.refuse("You can challenge only your friends and former opponents.")
        end
        check_room(tx, user_id, player, "own")
        check_room(tx, friend_id, players.get(tx, friend_id), "other")
        local first, second = shuffled(user_id, friend_id)
        local options = {}
        if bot ~= nil then
            options = { bot = bot.user_id, bot_config = bot.config }
        end
        local match = matches.create(tx, ctx, game, first, second, options)
        return { id = request_id, running_game_id = match.id }
    end)
end

function M.get_rating(_, payload)
    local request = util.decode(payload)
    local player_id = util.text(request.player_id)
    local names = players.names({ player_id })
    if names[player_id] == nil then
        return { name = "", player_id = player_id, rating = 0, matches_started = 0 }
    end
    local player = store.run(function(tx)
        return players.get(tx, player_id)
    end)
    return {
        name = names[player_id],
        player_id = player_id,
        rating = players.rating(player, player_id).rating,
        matches_started = player.started,
    }
end

-- A device without a token of its own still has a choice, kept under the empty token.
local function token_of(request)
    local token = util.text(request.token)
    if #token > 512 then
        util.refuse("The device's notification token is too long.")
    end
    return token
end

function M.get_notifications(ctx, payload)
    local request = util.decode(payload)
    local token = token_of(request)
    local player = store.run(function(tx)
        return players.get(tx, ctx.user_id)
    end)
    return { game_id = util.text(request.game_id), token = token, enabled = player.tokens[token] == true }
end

function M.set_notifications(ctx, payload)
    local request = util.decode(payload)
    local token = token_of(request)
    store.run(function(tx)
        local player = players.get(tx, ctx.user_id)
        players.set_token(player, token, util.flag(request.enabled))
        players.put(tx, ctx.user_id, player)
    end)
    return {}
end

-- The matches that the tutorial leaves behind, against its bots. Taken once, before any other match; asked again,
-- as by a sign-up that did not hear the answer, they are already there.
local MAX_SCRIPTED = 5

function M.set_post_tutorial_state(ctx, payload)
    local request = util.decode(payload)
    local user_id = ctx.user_id
    local states = util.list(request.states)
    if #states > MAX_SCRIPTED then
        util.refuse(string.format("At most %d first matches can be set up.", MAX_SCRIPTED))
    end
    local bots = roster.ensure(ctx)
    local scripted = {}
    for _, state in ipairs(states) do
        if type(state) ~= "table" or util.text(state.current) == "" or util.text(state.initial) == "" then
            util.refuse("A first match has no state.")
        end
        local bot = roster.bot_by_name(bots, util.text(state.opponent_name))
        if bot == nil then
            util.refuse("A first match is played against a bot.")
        end
        table.insert(scripted, { state = state, bot = bot })
    end
    local names = players.names({ user_id })
    store.run(function(tx)
        local player = players.get(tx, user_id)
        if player.scripted then
            return
        end
        if #player.matches > 0 or #player.requests > 0 then
            util.refuse("The first matches can be set up only once, before any other match.")
        end
        for _, item in ipairs(scripted) do
            local state = item.state
            local bot = item.bot
            local me_first = util.flag(state.is_self_player_0)
            local first = bot.user_id
            local second = user_id
            if me_first then
                first = user_id
                second = bot.user_id
            end
            local match = {
                id = nk.uuid_v4(),
                game = util.text(request.game_id),
                name = string.format("%s vs %s", names[user_id] or "?", bot.name),
                created = ctx.now,
                player_id_0 = first,
                player_id_1 = second,
                bot = bot.user_id,
                bot_config = bot.config,
                scripted = true,
                state = state.current,
                initial_state = state.initial,
                turns = {},
                last_sent = {},
                finished = false,
                last_change = ctx.now,
                action_required = ctx.now + ctx.turn_seconds,
            }
            for _, turn in ipairs(util.list(state.history)) do
                if type(turn) ~= "table" then
                    util.refuse("A first match has an unreadable turn.")
                end
                local mover = bot.user_id
                if util.flag(turn.is_self) then
                    mover = user_id
                end
                table.insert(match.turns, { payload = util.text(turn.payload), player_id = mover })
            end
            match.active = user_id
            if util.flag(state.is_opponent_active_player) then
                match.active = bot.user_id
                match.bot_due_ms = ctx.now_ms + matches.BOT_DELAY_MS
            end
            matches.put(tx, match)
            table.insert(player.matches, match.id)
            player.opponents[bot.user_id] = true
        end
        player.scripted = true
        players.put(tx, user_id, player)
    end)
    return {}
end

function M.check_user(ctx, payload)
    local request = util.decode(payload)
    local name = util.text(request.name)
    local mail = util.text(request.mail)
    local result = { name = false, mail = false }
    if name ~= "" then
        local held = roster.ensure(ctx)
        result.name = roster.is_bot_name(held, name) or #nk.users_get_username({ name }) > 0
    end
    if mail ~= "" then
        local rows = nk.sql_query("SELECT id FROM users WHERE email = $1", { mail:lower() })
        result.mail = #rows > 0
    end
    return result
end

return M
