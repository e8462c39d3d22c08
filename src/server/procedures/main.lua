-- Registers the game's remote procedures. The server runs every file of this folder at start, and the other files
-- only define; this one alone registers.
local nk = require("nakama")
local procedures = require("vorn.procedures")
local util = require("vorn.util")

local FAILED = "Something went wrong on the game server. Please try again."

-- `shape` is "envelope" for {"error", "data"} or "direct" for the bare record; `anonymous` lets a call without a
-- user through. A refusal is the envelope's `error`, or for a bare record a failed call with that message.
local function register(id, handler, shape, anonymous)
    nk.register_rpc(function(context, payload)
        if context.user_id == nil and not anonymous then
            return nk.json_encode({ error = "invalid_session" })
        end
        local ctx = util.call_context(context)
        local ok, result = util.try(function()
            return handler(ctx, payload)
        end)
        if ok then
            if shape == "direct" then
                return nk.json_encode(result)
            end
            return nk.json_encode({ data = result })
        end
        local text = FAILED
        if util.is_refusal(result) then
            text = result.refusal
        else
            nk.logger_error(id .. " failed: " .. tostring(result))
        end
        if shape == "direct" then
            error({ text, 3 }, 0)
        end
        return nk.json_encode({ error = text })
    end, id)
end

register("v1_check_user", procedures.check_user, "envelope", true)
register("v1_list_running_games", procedures.list_running_games, "envelope")
register("v1_get_running_game_state", procedures.get_running_game_state, "envelope")
register("v1_send_turn", procedures.send_turn, "envelope")
register("v1_nudge", procedures.nudge, "envelope")
register("v1_game_requests", procedures.game_requests, "envelope")
register("v1_game_requests_friend", procedures.game_requests_friend, "envelope")
register("v1_get_rating", procedures.get_rating, "direct")
register("v1_get_notifications", procedures.get_notifications, "direct")
register("v1_set_notifications", procedures.set_notifications, "envelope")
register("v1_set_post_tutorial_state", procedures.set_post_tutorial_state, "envelope")
