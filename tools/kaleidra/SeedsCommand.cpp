// kaleidra seeds: the command line of host/app/commands/Seeds.
#include <memory>

#include "host/app/commands/Seeds.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddSeedsCommand(CLI::App& app) {
    // Shared so the options' bindings and the action read and write one request after this
    // function returns.
    auto request = std::make_shared<SeedsRequest>();
    CLI::App* command = app.add_subcommand(
        "seeds", "Ranks a Kaleidra map's seeds by how rarely neighbouring elements repeat");
    // The footer, shown under the options by --help, gives the scoring and the order of the
    // ranking that RunSeeds uses.
    command->footer(
        "For each seed of the range, evaluates the map's own pick for every key of a layout "
        "(keyed as the map's \"Randomize by\" reads it: a tile number in channel 99, a "
        "material ID or a node handle) and scores it: the repeat rate (the share of "
        "neighbouring pairs that got the same entry, beside the rate a fair random pick gives: "
        "the sum of the entries' squared chances), the longest run of one entry along a row "
        "and the largest gap between an entry's share of the elements and its weight share. "
        "Shows the map's own seed and the best seeds: fewest repeats, then shortest run, then "
        "smallest gap, then lowest seed. The layout is planks 32x32 unless given: boards in "
        "running bond numbered as the preview's planks (row * COLS + col + 1, touching the "
        "boards beside them and those of the rows above and below that they overlap), a grid "
        "of cells, or a key file: one row of whitespace-separated integer keys per line, each "
        "cell touching the cells left, right, above and below");
    AddMapArguments(*command, request->map);
    // FROM..TO is parsed into request->seeds by CLI11's conversion for that field; both ends are
    // included.
    command->add_option("--seeds", request->seeds, "The seeds, FROM..TO inclusive")
        ->capture_default_str();
    // At least one seed is shown; at most 100000.
    command->add_option("--top", request->top, "How many of the best seeds to show")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    command->add_flag("--json", request->json, "Write one JSON document instead of the table");
    // The layout and size options are kept as pointers only so that --keys can exclude them below.
    CLI::Option* layout = command->add_option("--layout", request->layout, "The layout's elements")
                              ->check(CLI::IsMember({"planks", "grid"}))
                              ->capture_default_str();
    CLI::Option* size =
        command->add_option("--size", request->size, "The layout's size, COLSxROWS elements")
            ->capture_default_str();
    // --keys excludes --layout and --size: giving either beside it is a usage error, since a key
    // file brings its own grid and neighbours.
    command
        ->add_option("--keys", request->keysFile,
                     "A text grid of keys (one row per line) instead of a layout")
        ->check(NamesAFile())
        ->excludes(layout)
        ->excludes(size);
    // 0 uses every core; up to 1024 threads are accepted even beyond the core count.
    command
        ->add_option("--threads", request->threads,
                     "Search threads (0: every core; more than the cores run on the cores)")
        ->check(CLI::Range(0, 1024))
        ->capture_default_str();
    // The time in ticks at which the map's pick is evaluated; the request's starting value is the
    // default shown in --help.
    command->add_option("--time", request->time, "The time in ticks")->capture_default_str();
    return ActionOf(*command,
                    [request](const std::string& plugin) { return RunSeeds(plugin, *request); });
}
