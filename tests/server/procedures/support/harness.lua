-- Runs a file of tests against the procedures on the fake game server, with a real validation service started
-- for the file on a free port. Usage: lua5.1 <test file> <path of vorn-validator>
local here = arg[0]:match("^(.*)/[^/]*$") or "."
local root = here .. "/../../.."
package.path = table.concat({ root .. "/src/server/procedures/?.lua", here .. "/support/?.lua", package.path }, ";")

local json = require("json")
local nk = require("fake_nakama")
package.loaded.nakama = nk
require("main")

local M = { nk = nk, json = json }

local function start_validator(program)
    local log = os.tmpname()
    local pipe = assert(io.popen(string.format("'%s' --port 0 --fps 0 > '%s' 2>&1 & echo $!", program, log)))
    local pid = pipe:read("*l")
    pipe:close()
    for _ = 1, 200 do
        local file = io.open(log)
        local line = file and file:read("*l")
        if file then
            file:close()
        end
        local port = line and line:match("on port (%d+)")
        if port then
            return pid, "http://127.0.0.1:" .. port, log
        end
        os.execute("sleep 0.05")
    end
    os.execute("kill " .. pid)
    error("the validation service did not start")
end

-- Asks the service directly, for what a test plays itself.
function M.exec(request)
    local _, _, body = nk.http_request(M.url .. "/exec", "POST", {}, json.encode(request))
    return json.decode(body)
end

function M.env(overrides)
    local env = { VALIDATOR_URL = M.url, TURN_SECONDS = "259200", BOT_AFTER_SECONDS = "0" }
    for key, value in pairs(overrides or {}) do
        env[key] = value
    end
    return env
end

-- A procedure's reply, decoded. An enveloped reply gives its data and its error.
function M.call(id, user_id, payload)
    local reply = json.decode(nk.call(id, user_id, payload))
    return reply.data, reply.error, reply
end

-- A procedure that has to succeed.
function M.ok(id, user_id, payload)
    local data, err = M.call(id, user_id, payload)
    if err then
        error(id .. " failed: " .. err, 2)
    end
    return data
end

function M.games(user_id)
    return M.list(M.ok("v1_list_running_games", user_id, M.GAME).running_games)
end

function M.state(user_id, match_id)
    return M.ok("v1_get_running_game_state", user_id, { running_game_id = match_id, game_id = M.GAME })
end

-- A legal turn for the player to move, found by the service's bot on the player's behalf.
function M.pick_turn(state, player_id, turns)
    local history = nil
    if turns and #turns > 0 then
        history = turns
    end
    local reply = M.exec({ cmd = "ai", config = "Sprinter",
        running_game = { state = state.state, activePlayerId = player_id, turns = history } })
    assert(reply.result == "ok", "no turn found: " .. tostring(reply.message))
    return reply.turn, reply.state
end

-- Makes the move of the player to move in the match, found as above. Gives the refusal, if any, and the turn.
function M.move(user_id, match_id)
    local state = M.state(user_id, match_id)
    local turn, after = M.pick_turn(state, user_id, state.turns)
    local _, err = M.call("v1_send_turn", user_id,
        { game_id = M.GAME, running_game_id = match_id, state = after, turn = turn, abandon = false })
    return err, turn, after
end

function M.list(value)
    local items = {}
    local i = 1
    while type(value) == "table" and value[i] ~= nil do
        items[i] = value[i]
        i = i + 1
    end
    return items
end

-- The stored objects of a collection, by key.
function M.stored(collection)
    local found = {}
    for name, object in pairs(nk.world.storage) do
        local key = name:match("^[^/]*/" .. collection .. "/(.*)$")
        if key then
            found[key] = json.decode(object.text)
        end
    end
    return found
end

function M.snapshot()
    local copy = {}
    for name, object in pairs(nk.world.storage) do
        copy[name] = object.text
    end
    return copy
end

function M.advance(seconds)
    nk.world.clock_ms = nk.world.clock_ms + math.floor(seconds * 1000 + 0.5)
end

function M.eq(actual, expected, what)
    if actual ~= expected then
        error(string.format("%s: expected %s, got %s", what or "value", tostring(expected), tostring(actual)), 2)
    end
end

function M.truthy(value, what)
    if not value then
        error((what or "condition") .. " does not hold", 2)
    end
end

function M.same_storage(before, what)
    local after = M.snapshot()
    for name, text in pairs(before) do
        M.eq(after[name], text, (what or "storage") .. " at " .. name)
    end
    for name in pairs(after) do
        M.truthy(before[name] ~= nil, (what or "storage") .. " has nothing new at " .. name)
    end
end

M.GAME = "8b84ac76-90fe-4728-91a4-0df78b7bd9a3"

-- Runs the tests of `cases`, a list of {name, function}, each on an empty server.
function M.run(cases)
    local pid, url, log = start_validator(assert(arg[1], "the path of vorn-validator is required"))
    M.url = url
    local failed = 0
    for _, case in ipairs(cases) do
        nk.reset()
        nk.env = M.env()
        math.randomseed(os.time())
        local ok, err = xpcall(case[2], debug.traceback)
        if ok then
            print("ok      " .. case[1])
        else
            failed = failed + 1
            print("FAILED  " .. case[1] .. "\n" .. tostring(err))
            for _, line in ipairs(nk.world.logs) do
                print("  log " .. line)
            end
        end
    end
    os.execute("kill " .. pid)
    os.remove(log)
    print(string.format("%d of %d passed", #cases - failed, #cases))
    os.exit(failed == 0 and 0 or 1)
end

return M
