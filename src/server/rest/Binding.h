#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <string>

/// For the network code of servers: included only where the sockets are.
namespace Zarn {

/// A listening socket on `host` ("*" is every local address, IPv6 included where the machine has it) and `port` (0
/// is any free one). Raises "cannot listen on HOST:PORT: why" when it cannot.
boost::asio::ip::tcp::acceptor Bind(boost::asio::io_context& io, const std::string& host, int port);

} // namespace Zarn
