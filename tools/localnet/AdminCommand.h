#pragma once
// The command line of brisko-localnet: `serve` runs the servers until SIGTERM or SIGINT; the other
// subcommands are admin commands on the data file, usable while a server runs.

#include <ostream>
#include <string>
#include <vector>

namespace Brisko::Localnet {

class AdminCommand {
public:
    // Returns the process exit code: 0 on success, 1 when the command failed, 2 for bad usage.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static std::string Usage();
};

}  // namespace Brisko::Localnet
