-- Procedures that show what the server hands a module and how it takes their results and failures.
local nk = require("nakama")
local tools = require("tools.results")

nk.register_rpc(function(_, payload) return payload end, "echo")
nk.register_rpc(function(context) return nk.json_encode(context) end, "context")
nk.register_rpc(function() return nil end, "return_nil")
nk.register_rpc(function() return {} end, "return_table")
nk.register_rpc(function() error("boom") end, "fail_text")
nk.register_rpc(function(_, payload) error({"refused", tonumber(payload)}) end, "fail_code")
nk.register_rpc(function() tools.fail_here() end, "fail_elsewhere")

-- Runs the payload as a function body with `nk` in scope, and reports its results or its error.
nk.register_rpc(function(_, payload)
    local chunk = assert(loadstring("local nk = ... " .. payload))
    return tools.report(pcall(chunk, nk))
end, "run")

-- Holds its interpreter for the seconds given, as a slow call to another service would.
nk.register_rpc(function(_, payload)
    local stop = nk.time() + 1000 * tonumber(payload)
    while nk.time() < stop do end
    return "slept"
end, "sleep")

-- Adds one to a shared counter in the safe way: read, write with the version read, and start again on a conflict.
nk.register_rpc(function()
    for tries = 1, 1000 do
        local found = nk.storage_read({{collection = "test", key = "counter"}})
        local count = found[1] and found[1].value.count or 0
        local version = found[1] and found[1].version or "*"
        local ok = pcall(nk.storage_write, {{collection = "test", key = "counter", value = {count = count + 1},
                                             version = version}})
        if ok then return tostring(tries) end
    end
    error("gave up")
end, "increment")
