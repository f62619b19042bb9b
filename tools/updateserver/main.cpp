// Serves the files of a folder over HTTP, as the vendor's update server does:
// GET /update/vaultix/filelist.txt answers DIR/update/vaultix/filelist.txt,
// a missing file answers 404. For demos and manual tests only.
//
//   vxupdateserver --root DIR --port N [--host ADDRESS]
//
// ADDRESS defaults to 127.0.0.1; port 0 picks a free port. The address served
// is printed on the first line of standard output.

#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

httplib::Server* g_server = nullptr;

void onSignal(int)
{
    if (g_server)
        g_server->stop();
}

int usage()
{
    std::cerr << "Használat: vxupdateserver --root MAPPA --port SZÁM [--host CÍM]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root;
    std::string host = "127.0.0.1";
    int port = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--root")
            root = value;
        else if (key == "--port")
            port = std::atoi(value.c_str());
        else if (key == "--host")
            host = value;
        else
            return usage();
    }
    if (argc % 2 == 0 || root.empty() || port < 0 || port > 65535)
        return usage();
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        std::cerr << "Nincs ilyen mappa: " << root << "\n";
        return 1;
    }

    httplib::Server server;
    // The mount point refuses paths that climb out of the folder.
    if (!server.set_mount_point("/", root)) {
        std::cerr << "A mappa nem szolgálható ki: " << root << "\n";
        return 1;
    }
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::cerr << req.method << ' ' << req.path << ' ' << res.status << '\n';
    });

    const int bound = port == 0 ? server.bind_to_any_port(host.c_str()) : (server.bind_to_port(host.c_str(), port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "A port nem foglalható le: " << host << ':' << port << "\n";
        return 1;
    }
    g_server = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "http://" << host << ':' << bound << std::endl;
    server.listen_after_bind();
    return 0;
}
