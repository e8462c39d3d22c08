-- A procedure that keeps a count in storage, to show what survives the server.
local nk = require("nakama")

nk.register_rpc(function()
    for _ = 1, 100 do
        local found = nk.storage_read({{collection = "test", key = "counter"}})
        local count = (found[1] and found[1].value.count or 0) + 1
        local ok = pcall(nk.storage_write, {{collection = "test", key = "counter", value = {count = count},
                                             version = found[1] and found[1].version or "*"}})
        if ok then return tostring(count) end
    end
    error("gave up")
end, "count")
