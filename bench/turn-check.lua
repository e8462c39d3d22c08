-- A wrk script that has vorn-validator check one legal turn over and over; docs/validation.md has the command.
-- It gets the turn from the service itself, through curl, and counts the replies that are not "ok".
-- luacheck: globals wrk setup init response done refused

local function exec(request)
    local command = ("curl --silent --data-binary '%s' http://%s:%s/exec"):format(request, wrk.host, wrk.port)
    local curl = assert(io.popen(command))
    local reply = curl:read("*a")
    curl:close()
    return reply
end

-- A member whose value is a JSON text in a string, still quoted and escaped.
local function member(reply, name)
    return assert(reply:match('"' .. name .. '":(".-[^\\]")'), "no " .. name .. " in: " .. reply)
end

local function match(state, player)
    return ('"running_game":{"id":"load","state":%s,"activePlayerId":"%s"}'):format(state, player)
end

-- The last of a new match's first turns, as bots play them.
local function turnCheck()
    local state = member(exec('{"cmd":"create","player_id":"ada"}'), "state")
    local check
    for _, player in ipairs({ "ada", "bob", "ada" }) do
        local bot = exec(('{"cmd":"ai","config":"Sprinter",%s}'):format(match(state, player)))
        check = ('{"cmd":"is_valid_turn","player_id":"%s","req_turn":%s,"req_state":%s,%s}'):format(
            player, member(bot, "turn"), member(bot, "state"), match(state, player))
        state = member(exec(check), "state")
    end
    return check
end

local threads = {}

function setup(thread)
    table.insert(threads, thread)
end

function init()
    wrk.method = "POST"
    wrk.body = turnCheck()
    refused = 0
end

function response(_, _, body)
    if not body:find('{"result":"ok","message":"","state":"', 1, true) then
        refused = refused + 1
    end
end

function done()
    local total = 0
    for _, thread in ipairs(threads) do
        total = total + thread:get("refused")
    end
    print("Turns refused: " .. total)
end
