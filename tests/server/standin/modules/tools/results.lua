local nk = require("nakama")
local M = {}

function M.report(ok, ...)
    if not ok then
        return nk.json_encode({raises = (...)})
    end
    local values = {}
    for i = 1, select("#", ...) do
        local value = select(i, ...)
        values[i] = value == nil and "null" or nk.json_encode(value)
    end
    return nk.json_encode({returns = values, count = select("#", ...)})
end

function M.fail_here()
    error("deep")
end

return M
