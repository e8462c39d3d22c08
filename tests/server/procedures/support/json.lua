-- JSON as the game server's Lua runtime writes and reads it: keys sorted, no blanks, an empty table as {}, a table
-- with the key 1 as an array, whole numbers without a fraction, <, > and & escaped, null read as nil.
local M = {}

local escapes = { ['"'] = '\\"', ["\\"] = "\\\\", ["\n"] = "\\n", ["\r"] = "\\r", ["\t"] = "\\t", ["\b"] = "\\b",
    ["\f"] = "\\f" }

local function encode_string(text)
    return '"' .. text:gsub('[%c"\\<>&]', function(c)
        return escapes[c] or string.format("\\u%04x", c:byte())
    end) .. '"'
end

local encode

local function encode_table(value)
    if next(value) == nil then
        return "{}"
    end
    local parts = {}
    if value[1] ~= nil then
        local last = 0
        for key in pairs(value) do
            if type(key) == "number" and key > last and key == math.floor(key) then
                last = key
            end
        end
        for i = 1, last do
            parts[#parts + 1] = value[i] == nil and "null" or encode(value[i])
        end
        return "[" .. table.concat(parts, ",") .. "]"
    end
    local keys = {}
    for key in pairs(value) do
        keys[#keys + 1] = tostring(key)
    end
    table.sort(keys)
    for _, key in ipairs(keys) do
        local item = value[key]
        if item == nil then
            item = value[tonumber(key)]
        end
        parts[#parts + 1] = encode_string(key) .. ":" .. encode(item)
    end
    return "{" .. table.concat(parts, ",") .. "}"
end

encode = function(value)
    local kind = type(value)
    if kind == "table" then
        return encode_table(value)
    elseif kind == "string" then
        return encode_string(value)
    elseif kind == "number" then
        if value ~= value or value == math.huge or value == -math.huge then
            error("error encoding to JSON: json: unsupported value: NaN")
        end
        if value == math.floor(value) and math.abs(value) < 2 ^ 53 then
            return string.format("%d", value)
        end
        local short = string.format("%.14g", value)
        if tonumber(short) == value then
            return short
        end
        return string.format("%.17g", value)
    elseif kind == "boolean" then
        return tostring(value)
    elseif kind == "nil" then
        return "null"
    end
    error("cannot encode a " .. kind)
end

M.encode = encode

local function decoder(text)
    local pos = 1

    local function fail(what)
        error(string.format("not a valid JSON string: %s at %d", what, pos))
    end

    local function blank()
        pos = text:find("[^ \t\r\n]", pos) or #text + 1
    end

    local value

    local function string_value()
        local parts = {}
        pos = pos + 1
        while true do
            local c = text:sub(pos, pos)
            if c == "" then
                fail("unterminated string")
            elseif c == '"' then
                pos = pos + 1
                return table.concat(parts)
            elseif c == "\\" then
                local e = text:sub(pos + 1, pos + 1)
                local simple = { b = "\b", f = "\f", n = "\n", r = "\r", t = "\t", ['"'] = '"', ["\\"] = "\\",
                    ["/"] = "/" }
                if simple[e] then
                    parts[#parts + 1] = simple[e]
                    pos = pos + 2
                elseif e == "u" then
                    local code = tonumber(text:sub(pos + 2, pos + 5), 16)
                    pos = pos + 6
                    if code >= 0xD800 and code < 0xDC00 and text:sub(pos, pos + 1) == "\\u" then
                        local low = tonumber(text:sub(pos + 2, pos + 5), 16)
                        code = 0x10000 + (code - 0xD800) * 0x400 + (low - 0xDC00)
                        pos = pos + 6
                    end
                    if code < 0x80 then
                        parts[#parts + 1] = string.char(code)
                    elseif code < 0x800 then
                        parts[#parts + 1] = string.char(0xC0 + math.floor(code / 64), 0x80 + code % 64)
                    elseif code < 0x10000 then
                        parts[#parts + 1] = string.char(0xE0 + math.floor(code / 4096),
                            0x80 + math.floor(code / 64) % 64, 0x80 + code % 64)
                    else
                        parts[#parts + 1] = string.char(0xF0 + math.floor(code / 262144),
                            0x80 + math.floor(code / 4096) % 64, 0x80 + math.floor(code / 64) % 64, 0x80 + code % 64)
                    end
                else
                    fail("bad escape")
                end
            else
                local stop = text:find('["\\]', pos) or #text + 1
                parts[#parts + 1] = text:sub(pos, stop - 1)
                pos = stop
            end
        end
    end

    value = function()
        blank()
        local c = text:sub(pos, pos)
        if c == "{" then
            local object = {}
            pos = pos + 1
            blank()
            if text:sub(pos, pos) == "}" then
                pos = pos + 1
                return object
            end
            while true do
                blank()
                if text:sub(pos, pos) ~= '"' then
                    fail("expected a key")
                end
                local key = string_value()
                blank()
                if text:sub(pos, pos) ~= ":" then
                    fail("expected a colon")
                end
                pos = pos + 1
                object[key] = value()
                blank()
                local d = text:sub(pos, pos)
                pos = pos + 1
                if d == "}" then
                    return object
                elseif d ~= "," then
                    fail("expected a comma")
                end
            end
        elseif c == "[" then
            local array = {}
            local n = 0
            pos = pos + 1
            blank()
            if text:sub(pos, pos) == "]" then
                pos = pos + 1
                return array
            end
            while true do
                n = n + 1
                array[n] = value()
                blank()
                local d = text:sub(pos, pos)
                pos = pos + 1
                if d == "]" then
                    return array
                elseif d ~= "," then
                    fail("expected a comma")
                end
            end
        elseif c == '"' then
            return string_value()
        elseif text:sub(pos, pos + 3) == "true" then
            pos = pos + 4
            return true
        elseif text:sub(pos, pos + 4) == "false" then
            pos = pos + 5
            return false
        elseif text:sub(pos, pos + 3) == "null" then
            pos = pos + 4
            return nil
        end
        local number = text:match("^-?%d+%.?%d*[eE]?[-+]?%d*", pos)
        if number == nil or number == "" then
            fail("invalid character")
        end
        pos = pos + #number
        return tonumber(number)
    end

    return function()
        local result = value()
        blank()
        if pos <= #text then
            fail("invalid character after top-level value")
        end
        return result
    end
end

function M.decode(text)
    if type(text) ~= "string" or text == "" then
        error("bad argument #1 to json_decode (expects JSON string)")
    end
    return decoder(text)()
end

return M
