max_line_length = 120

-- The game server's interpreter: no io, debug or coroutine, os with four functions, and no pcall, which breaks the
-- upvalues of running closures there.
stds.game_server = {
    read_globals = {
        "assert", "error", "getmetatable", "ipairs", "next", "pairs", "rawequal", "rawget", "rawset", "select",
        "setmetatable", "tonumber", "tostring", "type", "unpack", "xpcall", "require", "package", "string", "table",
        "math", "bit32",
        os = { fields = { "clock", "date", "difftime", "time" } },
    },
}

files["src/server/procedures"] = { std = "game_server" }
files["tests/server/procedures"] = { std = "lua51" }
