-- Small procedures that show what the server gives a module.
local nk = require("nakama")

nk.register_rpc(function(context, payload) return payload end, "echo")
nk.register_rpc(function(context) return nk.json_encode(context) end, "context")
nk.register_rpc(function() return nil end, "return_nil")
nk.register_rpc(function() return {} end, "return_table")
nk.register_rpc(function() error("boom") end, "fail_text")
nk.register_rpc(function(context, payload) error({"refused", tonumber(payload)}) end, "fail_code")
