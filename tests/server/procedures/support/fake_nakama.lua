-- A small game server for the procedures' tests: the functions that the procedures use, with the behaviour that
-- matters to them. Storage passes through JSON, checks versions and writes a batch whole or not at all; users,
-- friends and notifications are plain tables; the clock moves only when a test moves it; requests to the
-- validation service go out through curl.
local json = require("json")

local nk = {}
local world

local ZERO = "00000000-0000-0000-0000-000000000000"

-- Forgets everything but the registered procedures.
function nk.reset()
    world = {
        clock_ms = 1798300000000,
        storage = {},
        users = {},
        friends = {},
        notifications = {},
        logs = {},
        writes = 0,
        -- Called before each batch is written, with the batch; may call procedures itself.
        before_write = nil,
    }
    nk.world = world
end

nk.procedures = {}
nk.reset()

function nk.register_rpc(fn, id)
    nk.procedures[id] = fn
end

function nk.json_encode(value)
    return json.encode(value)
end

function nk.json_decode(text)
    return json.decode(text)
end

function nk.time()
    return world.clock_ms
end

function nk.uuid_v4()
    local function hex(n)
        local digits = {}
        for i = 1, n do
            digits[i] = string.format("%x", math.random(0, 15))
        end
        return table.concat(digits)
    end
    return string.format("%s-%s-4%s-%x%s-%s", hex(8), hex(4), hex(3), math.random(8, 11), hex(3), hex(12))
end

local function is_uuid(text)
    return type(text) == "string" and
        text:match("^%x%x%x%x%x%x%x%x%-%x%x%x%x%-%x%x%x%x%-%x%x%x%x%-%x%x%x%x%x%x%x%x%x%x%x%x$") ~= nil
end

local function slot(collection, key, user_id)
    return (user_id or ZERO) .. "/" .. collection .. "/" .. key
end

function nk.storage_read(refs)
    local found = {}
    for _, ref in ipairs(refs) do
        local object = world.storage[slot(ref.collection, ref.key, ref.user_id)]
        if object then
            found[#found + 1] = { collection = ref.collection, key = ref.key, user_id = object.user_id,
                value = json.decode(object.text), version = object.version,
                permission_read = object.permission_read, permission_write = object.permission_write }
        end
    end
    -- The order is not the one asked.
    for i = 1, math.floor(#found / 2) do
        found[i], found[#found + 1 - i] = found[#found + 1 - i], found[i]
    end
    return found
end

local CONFLICT = "failed to write storage objects: Storage write rejected - version check failed."

function nk.storage_write(batch)
    if world.before_write then
        world.before_write(batch)
    end
    local staged = {}
    for _, write in ipairs(batch) do
        if type(write.value) ~= "table" then
            error("bad argument: value must be a table")
        end
        if write.version == "" then
            error("bad argument: version must not be empty")
        end
        if write.user_id ~= nil and not world.users[write.user_id] then
            error("failed to write storage objects: violates foreign key constraint")
        end
        local name = slot(write.collection, write.key, write.user_id)
        local stored = world.storage[name]
        if write.version == "*" and stored then
            error(CONFLICT)
        end
        if write.version ~= nil and write.version ~= "*" and (not stored or stored.version ~= write.version) then
            error(CONFLICT)
        end
        -- A list as the value is stored as an empty object.
        local value = write.value
        if value[1] ~= nil then
            value = {}
        end
        local text = json.encode(value)
        staged[#staged + 1] = { name = name, object = { text = text, version = text, user_id = write.user_id or ZERO,
            permission_read = write.permission_read or 1, permission_write = write.permission_write or 1 } }
    end
    local acks = {}
    for _, item in ipairs(staged) do
        world.storage[item.name] = item.object
        acks[#acks + 1] = { version = item.object.version }
    end
    world.writes = world.writes + 1
    return acks
end

-- Users.

function nk.add_user(name, mail)
    for _, user in pairs(world.users) do
        if user.username == name then
            error("Username is already in use.")
        end
    end
    local id = nk.uuid_v4()
    world.users[id] = { user_id = id, username = name, display_name = "", email = mail and mail:lower() }
    return id
end

function nk.authenticate_custom(_, name, create)
    assert(create == true)
    local id = nk.add_user(name)
    return id, name, true
end

function nk.account_update_id(user_id, _, _, display_name)
    assert(world.users[user_id], "no such account")
    world.users[user_id].display_name = display_name
end

local function copy_user(user)
    return { user_id = user.user_id, username = user.username, display_name = user.display_name }
end

function nk.users_get_id(ids)
    if #ids == 0 then
        error("bad argument #1 to users_get_id (invalid user ids list)")
    end
    local found = {}
    for _, id in ipairs(ids) do
        if not is_uuid(id) then
            error("bad argument #1 to users_get_id (each user id must be a valid id string)")
        end
        if world.users[id] then
            found[#found + 1] = copy_user(world.users[id])
        end
    end
    return found
end

function nk.users_get_username(names)
    local found = {}
    for _, name in ipairs(names) do
        if name == "" then
            error("bad argument #1 to users_get_username (username must not be empty)")
        end
        for _, user in pairs(world.users) do
            if user.username == name then
                found[#found + 1] = copy_user(user)
            end
        end
    end
    return found
end

function nk.sql_query(query, params)
    assert(query == "SELECT id FROM users WHERE email = $1", "unknown statement " .. query)
    for id, user in pairs(world.users) do
        if user.email == params[1] then
            return { { id = id } }
        end
    end
    return {}
end

-- Friends: the state of each side's entry, as the server keeps them.

function nk.set_friend_state(user_id, other_id, state)
    world.friends[user_id] = world.friends[user_id] or {}
    world.friends[user_id][other_id] = state
end

function nk.befriend(a, b)
    nk.set_friend_state(a, b, 0)
    nk.set_friend_state(b, a, 0)
end

function nk.block(a, b)
    nk.set_friend_state(a, b, 3)
    if world.friends[b] and world.friends[b][a] ~= 3 then
        world.friends[b][a] = nil
    end
end

function nk.friends_list(user_id, limit, state)
    assert(limit >= 1 and limit <= 1000)
    local found = {}
    for other_id, entry in pairs(world.friends[user_id] or {}) do
        if state == nil or state == entry then
            found[#found + 1] = { state = entry, user = copy_user(world.users[other_id]) }
        end
    end
    return found, nil
end

function nk.notification_send(user_id, subject, content, code, sender_id, persistent)
    assert(type(subject) == "string" and subject ~= "", "a notification needs a subject")
    assert(type(content) == "table", "a notification's content is a table")
    assert(type(code) == "number" and code > 0, "a notification's code is above 0")
    world.notifications[#world.notifications + 1] =
        { user_id = user_id, subject = subject, content = content, code = code, sender_id = sender_id,
            persistent = persistent }
end

local function log(level)
    return function(text)
        assert(type(text) == "string" and text ~= "", "a log line is one non-empty string")
        world.logs[#world.logs + 1] = level .. ": " .. text
    end
end

nk.logger_info = log("info")
nk.logger_warn = log("warn")
nk.logger_error = log("error")

-- Reaches a real server through curl, which gives the status after the body.
function nk.http_request(url, method, headers, body, timeout_ms)
    assert(type(headers) == "table", "headers are required")
    local file = os.tmpname()
    local out = io.open(file, "wb")
    out:write(body or "")
    out:close()
    local command = string.format("curl --silent --max-time %.3f -X %s --data-binary @%s -w '\\n%%{http_code}' '%s'",
        (timeout_ms or 5000) / 1000, method, file, url)
    local pipe = io.popen(command)
    local reply = pipe:read("*a")
    pipe:close()
    os.remove(file)
    local text, status = reply:match("^(.*)\n(%d+)$")
    if status == nil or status == "000" then
        error("HTTP request error: " .. url .. ": connection refused")
    end
    return tonumber(status), {}, text
end

-- Calls a procedure as a signed-in user, or with the server key when `user_id` is nil. The payload is a table
-- written as JSON, or a text sent as it is. Gives the reply's text, or raises what the procedure raised.
function nk.call(id, user_id, payload, env)
    local fn = assert(nk.procedures[id], "no procedure " .. id)
    local context = { env = env or nk.env, user_id = user_id }
    if user_id then
        context.username = world.users[user_id] and world.users[user_id].username
    end
    if type(payload) == "table" then
        payload = json.encode(payload)
    end
    return fn(context, payload or "")
end

return nk
