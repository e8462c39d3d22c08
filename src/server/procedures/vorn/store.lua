-- Every change of a call is one versioned batch. A call reads what it needs through a transaction, changes the
-- values in place, and writes them all at once with the versions it read; when somebody else wrote one of them in
-- between, the whole call starts again from fresh reads. Notifications go out only once the batch is written.
local nk = require("nakama")
local util = require("vorn.util")

local M = {}

-- Many calls may pile onto one object, such as the queue of random requests; each try is cheap.
M.TRIES = 200

local Tx = {}
Tx.__index = Tx

local function slot(collection, key)
    return collection .. "/" .. key
end

local function new_tx()
    return setmetatable({ objects = {}, order = {}, notes = {} }, Tx)
end

-- Reads those of the objects not read yet, in one request. `refs` holds {collection, key} pairs.
function Tx:load(refs)
    local wanted = {}
    local seen = {}
    for _, ref in ipairs(refs) do
        local name = slot(ref[1], ref[2])
        if self.objects[name] == nil and not seen[name] then
            seen[name] = true
            table.insert(wanted, { collection = ref[1], key = ref[2] })
        end
    end
    if #wanted == 0 then
        return
    end
    for _, object in ipairs(nk.storage_read(wanted)) do
        self.objects[slot(object.collection, object.key)] =
            { collection = object.collection, key = object.key, value = object.value, version = object.version }
    end
    -- Missing objects are left out of the reply; they may only be created.
    for _, ref in ipairs(wanted) do
        local name = slot(ref.collection, ref.key)
        if self.objects[name] == nil then
            self.objects[name] = { collection = ref.collection, key = ref.key, version = "*" }
        end
    end
end

-- The stored value, which the caller may change and then hand to `put`; nil when there is none.
function Tx:get(collection, key)
    self:load({ { collection, key } })
    return self.objects[slot(collection, key)].value
end

-- The stored value, or an empty one that later calls of this transaction share until it is stored.
function Tx:value(collection, key)
    self:load({ { collection, key } })
    local object = self.objects[slot(collection, key)]
    if object.value == nil then
        object.value = {}
    end
    return object.value
end

function Tx:put(collection, key, value)
    self:load({ { collection, key } })
    local object = self.objects[slot(collection, key)]
    object.value = value
    if not object.dirty then
        object.dirty = true
        table.insert(self.order, object)
    end
end

-- Sent to the user once the batch is written, and not at all when the call fails.
function Tx:notify(user_id, subject, content, code, sender_id)
    table.insert(self.notes,
        { user_id = user_id, subject = subject, content = content, code = code, sender = sender_id })
end

local function is_conflict(err)
    return type(err) == "string" and err:find("version check failed", 1, true) ~= nil
end

function Tx:commit()
    if #self.order == 0 then
        return true
    end
    local writes = {}
    for _, object in ipairs(self.order) do
        -- Equal values have equal versions, so a counter keeps an unchanged rewrite from passing a stale check.
        object.value.n = (object.value.n or 0) + 1
        table.insert(writes, {
            collection = object.collection,
            key = object.key,
            value = object.value,
            version = object.version,
            permission_read = 0,
            permission_write = 0,
        })
    end
    local ok, err = util.try(function()
        nk.storage_write(writes)
    end)
    if ok then
        return true
    end
    if is_conflict(err) then
        return false
    end
    error(err, 0)
end

function Tx:send_notes()
    for _, note in ipairs(self.notes) do
        local ok, err = util.try(function()
            nk.notification_send(note.user_id, note.subject, note.content, note.code, note.sender, false)
        end)
        if not ok then
            nk.logger_warn("a notification was not sent: " .. tostring(err))
        end
    end
end

-- Runs `change(tx)` until its batch is written, and gives what `change` returned. A refusal or a fault raised
-- by `change` ends the call with nothing written.
function M.run(change)
    for _ = 1, M.TRIES do
        local tx = new_tx()
        local result = change(tx)
        if tx:commit() then
            tx:send_notes()
            return result
        end
    end
    util.refuse("The server is busy. Please try again.")
end

return M
