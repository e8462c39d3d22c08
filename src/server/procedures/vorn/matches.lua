-- A match is one stored object, named by its id. Seat 0 moves first. The validation service gives its states and
-- verdicts; the match keeps them with the turns as they were sent. There are no timers: whoever lists or opens
-- their matches first brings them up to date, which plays the bots' turns that are due and ends expired turns.
local nk = require("nakama")
local players = require("vorn.players")
local util = require("vorn.util")
local validator = require("vorn.validator")

local M = {}

M.COLLECTION = "vorn_matches"
-- A bot answers this long after the turn, so that the player sees its turn replayed rather than already made.
M.BOT_DELAY_MS = 300
-- Finished matches stay in the list this long.
M.LISTED_SECONDS = 6 * 24 * 3600
-- The seat that scripted first matches give to their bot before it is known.
local SCRIPTED_OPPONENT = "opponent"

local NOTE_TURN = 1
local NOTE_MATCH = 2
local NOTE_NUDGE = 3
M.NOTE_MATCH = NOTE_MATCH

function M.ref(match_id)
    return { M.COLLECTION, match_id }
end

function M.get(tx, match_id)
    if type(match_id) ~= "string" or match_id == "" or #match_id > 128 then
        return nil
    end
    local match = tx:get(M.COLLECTION, match_id)
    if match ~= nil then
        match.turns = util.list(match.turns)
        if type(match.last_sent) ~= "table" then
            match.last_sent = {}
        end
    end
    return match
end

function M.put(tx, match)
    tx:put(M.COLLECTION, match.id, match)
end

function M.is_seated(match, user_id)
    return user_id ~= nil and (match.player_id_0 == user_id or match.player_id_1 == user_id)
end

-- The match when the caller holds a seat in it; a refusal otherwise, whether or not it exists.
function M.own(tx, match_id, user_id)
    local match = M.get(tx, match_id)
    if match == nil or not M.is_seated(match, user_id) then
        util.refuse("This match is not one of yours.")
    end
    return match
end

function M.other(match, user_id)
    if match.player_id_0 == user_id then
        return match.player_id_1
    end
    return match.player_id_0
end

-- `at` is when the change counts as made, in seconds; now unless given.
local function touch(ctx, match, at)
    at = at or ctx.now
    match.last_change = at
    match.action_required = at + ctx.turn_seconds
end

-- Tells the user, when their device asked for it; never the caller, who learns it from the reply.
local function notify(tx, ctx, match, user_id, subject, code)
    if user_id == ctx.user_id or user_id == match.bot then
        return
    end
    if players.is_subscribed(players.get(tx, user_id)) then
        tx:notify(user_id, subject, { running_game_id = match.id }, code, ctx.user_id)
    end
end

local function make_active(ctx, match, user_id)
    match.active = user_id
    match.bot_due_ms = nil
    if user_id == match.bot then
        match.bot_due_ms = ctx.now_ms + M.BOT_DELAY_MS
    end
end

-- A new match of two players; `first` moves first. `options` may name the `bot` and its `bot_config`.
function M.create(tx, ctx, game, first, second, options)
    local reply = validator.must(ctx, { cmd = "create", player_id = first })
    if util.text(reply.state) == "" then
        util.refuse("The game server cannot check matches at the moment.")
    end
    local names = players.names({ first, second })
    local match = {
        id = nk.uuid_v4(),
        game = game,
        name = string.format("%s vs %s", names[first] or "?", names[second] or "?"),
        created = ctx.now,
        player_id_0 = first,
        player_id_1 = second,
        bot = options.bot,
        bot_config = options.bot_config,
        state = reply.state,
        initial_state = reply.state,
        turns = {},
        last_sent = {},
        finished = false,
    }
    make_active(ctx, match, first)
    touch(ctx, match)
    M.put(tx, match)
    for _, user_id in ipairs({ first, second }) do
        local player = players.get(tx, user_id)
        player.started = player.started + 1
        -- A bot never lists its matches, and would gather thousands.
        if user_id ~= match.bot then
            table.insert(player.matches, match.id)
            player.opponents[M.other(match, user_id)] = true
        end
        players.put(tx, user_id, player)
    end
    notify(tx, ctx, match, second, "A new match", NOTE_MATCH)
    notify(tx, ctx, match, first, "A new match", NOTE_MATCH)
    return match
end

-- Rates a finished match once, through the validation service. Scripted matches are not rated.
local function rate(tx, ctx, match)
    if match.rated or match.scripted then
        return
    end
    local first = players.get(tx, match.player_id_0)
    local second = players.get(tx, match.player_id_1)
    local old_first = players.rating(first, match.player_id_0)
    local old_second = players.rating(second, match.player_id_1)
    local reply = validator.must(ctx, {
        cmd = "rate",
        rating_1st = old_first,
        rating_2nd = old_second,
        startingPlayerAdvantage = 0,
        running_game = { id = match.id, is_draw = false, winner_player_id = match.winner },
    })
    if type(reply.rating0) ~= "table" or type(reply.rating1) ~= "table" then
        util.refuse("The game server cannot check matches at the moment.")
    end
    players.set_rating(first, reply.rating0)
    players.set_rating(second, reply.rating1)
    players.put(tx, match.player_id_0, first)
    players.put(tx, match.player_id_1, second)
    match.rating_old_0 = old_first.rating
    match.rating_old_1 = old_second.rating
    match.rating_new_0 = first.rating.rating
    match.rating_new_1 = second.rating.rating
    match.rated = true
end

function M.finish(tx, ctx, match, winner)
    match.finished = true
    match.winner = winner
    match.looser = M.other(match, winner)
    match.active = ""
    match.bot_due_ms = nil
    match.finished_at = ctx.now
    match.last_change = ctx.now
    rate(tx, ctx, match)
end

-- The seat that a winner named by the service stands for. In a scripted match the bot plays the placeholder seat,
-- and the player the other one, whatever id the script gave it.
local function winner_of(match, winner_id, mover)
    if winner_id == match.player_id_0 or winner_id == match.player_id_1 then
        return winner_id
    end
    if match.scripted and match.bot ~= nil then
        if winner_id == SCRIPTED_OPPONENT then
            return match.bot
        end
        return M.other(match, match.bot)
    end
    return mover
end

-- Has the service check the turn and keeps its verdict. A refused turn is a refusal of the call. `at` is when
-- the turn counts as made, in seconds, where that is not now.
function M.play(tx, ctx, match, mover, turn, state, at)
    if match.finished then
        util.refuse("This match is over.")
    end
    if match.active ~= mover then
        util.refuse("It is not your turn.")
    end
    local reply = validator.ask(ctx, {
        cmd = "is_valid_turn",
        player_id = mover,
        req_turn = turn,
        req_state = state,
        running_game = { id = match.id, state = match.state, activePlayerId = match.active },
    })
    if reply.result ~= "ok" then
        util.refuse("The turn was refused: " .. util.text(reply.message))
    end
    if util.text(reply.state) == "" then
        util.refuse("The turn was refused: the match has no state.")
    end
    match.state = reply.state
    table.insert(match.turns, { payload = turn, player_id = mover })
    match.last_sent[mover] = turn
    touch(ctx, match, at)
    local winner_id = util.text(reply.winner_id)
    local other = M.other(match, mover)
    if winner_id ~= "" then
        M.finish(tx, ctx, match, winner_of(match, winner_id, mover))
    else
        make_active(ctx, match, other)
    end
    M.put(tx, match)
    notify(tx, ctx, match, other, "Your turn", NOTE_TURN)
end

function M.abandon(tx, ctx, match, user_id)
    if match.finished then
        return
    end
    M.finish(tx, ctx, match, M.other(match, user_id))
    M.put(tx, match)
    notify(tx, ctx, match, M.other(match, user_id), "Your opponent gave up", NOTE_TURN)
end

function M.nudge(tx, ctx, match, user_id)
    if match.finished then
        util.refuse("This match is over.")
    end
    if match.active == user_id then
        util.refuse("It is your turn.")
    end
    if match.nudged == #match.turns then
        util.refuse("You have nudged already in this turn.")
    end
    match.nudged = #match.turns
    M.put(tx, match)
    notify(tx, ctx, match, M.other(match, user_id), "A nudge", NOTE_NUDGE)
end

function M.is_nudge_allowed(match, user_id)
    return not match.finished and match.active ~= user_id and match.active ~= "" and match.nudged ~= #match.turns
end

local function play_bot(tx, ctx, match)
    -- An empty list goes as {}, which the service reads as an empty list.
    local reply = validator.must(ctx, {
        cmd = "ai",
        config = match.bot_config,
        running_game = { id = match.id, state = match.state, activePlayerId = match.bot, turns = match.turns },
    })
    -- A bot is never late: its turn counts from when it fell due, and so does the player's next one.
    local at = math.floor((match.bot_due_ms or ctx.now_ms) / 1000)
    M.play(tx, ctx, match, match.bot, util.text(reply.turn), util.text(reply.state), at)
end

-- Plays a bot's turn that is due and ends an expired turn; true when the match changed.
function M.bring_up_to_date(tx, ctx, match)
    if match.finished then
        return false
    end
    local changed = false
    if match.bot ~= nil and match.active == match.bot and (match.bot_due_ms or 0) <= ctx.now_ms then
        play_bot(tx, ctx, match)
        changed = true
    end
    if not match.finished and ctx.now > (match.action_required or 0) then
        M.finish(tx, ctx, match, M.other(match, match.active))
        M.put(tx, match)
        changed = true
    end
    return changed
end

-- Whether a finished match has been listed long enough.
function M.is_stale(ctx, match)
    return match.finished and ctx.now - (match.finished_at or match.last_change or 0) > M.LISTED_SECONDS
end

function M.seat(match, user_id)
    if match.player_id_0 == user_id then
        return 0
    end
    return 1
end

return M
