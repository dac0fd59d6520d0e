// Shared TM addresses: a PostgreSQL connection URI that names a TM with a
// `tm` parameter, wherever a TM file's path is accepted:
//
//   postgresql://translator@db.example.com/team?tm=software-de
//   postgresql:///team?host=/run/postgresql&tm=software-de
//
// Everything but `tm` is libpq's own (sslmode, service, connect_timeout,
// ...). A password may be in the address for libpq, but is never shown or
// kept: DisplayAddress leaves it out.

#ifndef TARVENNA_SHARED_TM_SHARED_TM_ADDRESS_H_
#define TARVENNA_SHARED_TM_SHARED_TM_ADDRESS_H_

#include <string>

// Whether `name` is such an address rather than a file's path.
bool IsSharedTmAddress(const std::string& name);

struct SharedTmAddress {
  std::string conninfo;  // for libpq: the address without `tm`
  std::string tmName;    // the TM's name, decoded
};

// False, with why in *why, for an address without a TM's name or with one
// that cannot be decoded.
bool ParseSharedTmAddress(const std::string& address, SharedTmAddress* parsed,
                          std::string* why);

// The address without its password (in the user part or as a parameter),
// to show, log or keep in a list of recent TMs.
std::string DisplayAddress(const std::string& address);

// An address in the parts a person fills in to connect: what is left
// empty is libpq's default (the local server's socket, port 5432, the
// database named as the user, the user named as the login). `options` is
// the rest of libpq's settings as the address writes them
// ("sslmode=require&connect_timeout=5").
struct SharedTmAddressParts {
  std::string server;  // a host's name or address, or the folder of a socket
  std::string port;
  std::string database;
  std::string user;
  std::string tmName;
  std::string options;
};

// The address of those parts, each part percent-encoded where it must be.
std::string ComposeSharedTmAddress(const SharedTmAddressParts& parts);
// The parts of an address (a password it holds left out). False for an
// address that names several servers, or is not one.
bool SplitSharedTmAddress(const std::string& address, SharedTmAddressParts* parts);

#endif  // TARVENNA_SHARED_TM_SHARED_TM_ADDRESS_H_
