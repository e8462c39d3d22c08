#pragma once

#include "backend/Game.h"
#include "rules/SOFields.h"
#include "server/rating/GlickoCompetitor.h"
#include "server/validation/Protocol.h"

#include <optional>
#include <span>
#include <vector>

class Assets;

/// The referee and bot player of the server side. A match arrives in the request and leaves in the reply, so nothing
/// is kept between commands; any thread may call, with or without a running engine.
namespace CommandProcessor {

/// A board for new matches.
using Field = MapText;

/// Runs one command and never raises: a failure is logged and becomes an "error" reply with its message.
/// "create" picks one of `fields`, or takes `minimalTestField` for a test match when there is one.
Tovaro::JsonResult Process(const Tovaro::JsonRequest& request, const Tovaro::Game& game, std::span<const Field> fields,
                           const std::optional<Field>& minimalTestField = {});

/// The bot's turn of "ai". A bot that holds an extra move spends it with the given probability.
/// Raises for a request that it cannot read.
Tovaro::JsonResult pickTurn(const Tovaro::JsonRequest& request, const Tovaro::Game& game, float extraTurnProbability);

/// An unrated player becomes a newcomer, whatever deviation the record holds.
Glicko::GlickoCompetitor CreateGlickoCompetitor(const Tovaro::JsonRating& rating);
Tovaro::JsonRating CreateJsonRating(const Glicko::GlickoCompetitor& competitor);

/// The boards of the catalogue that are in play, in its order.
std::vector<Field> GetActiveFields(const Assets& assets);

} // namespace CommandProcessor
