# make run       sets the machine up, builds the game and starts it
# make test      sets the machine up, builds everything and runs every test
#                (the fuzz targets' short runs included, when clang is there)
# make sanitize  the same suite built and run with AddressSanitizer and
#                UndefinedBehaviorSanitizer in a second build folder
# make whole     every test program run whole, in one process, as written and
#                shuffled under several seeds (WHOLE_SEEDS; "random" draws one)
# make mutants   plants each small fault of tools/mutants.txt alone in a scratch
#                copy, rebuilds, runs the game's tests and lists the faults none
#                caught (MUTANT_WORKERS copies at once, at most 6; not in CI)
# make fuzz      long runs of every fuzz target (FUZZ_SECONDS each, or until
#                FUZZ_RUNS executions when that is set)
# make balance   plays every shipped wave with the test autopilot from a new game
#                over BALANCE_SEEDS seeds (BALANCE_JOBS processes at a time, at most
#                6) and prints the balance table that stage/README.md keeps: frames
#                to clear protected, lives lost and game overs by the rules, kills
#                and orb points, per wave and per stage
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS  ?= $(shell nproc)
FUZZ_SECONDS ?= 600
BALANCE_SEEDS ?= 5
BALANCE_JOBS ?= 6

# Every finding ends the process with an error; leaks that system libraries keep
# for the life of the process are listed, with reasons, in the suppressions file.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
               LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp \
               UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all setup build run test sanitize whole mutants fuzz bench scenarios balance clean

all: build

setup:
	@tools/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/VESPRA && ./vespra

test: build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive ctest --output-on-failure -j $(JOBS) --timeout 600

$(SANITIZE_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE_BUILD) -DVESPRA_SANITIZE=ON

# The asset builder runs under the sanitizers as well, so the build takes the same settings.
sanitize: setup $(SANITIZE_BUILD)/CMakeCache.txt
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive ctest --output-on-failure -j $(JOBS) --timeout 900

WHOLE_SEEDS ?= 1 7 20270103
whole: build
	WHOLE_JOBS=$(JOBS) tools/whole_programs.sh $(BUILD) $(WHOLE_SEEDS)

MUTANT_WORKERS ?= 4
mutants: setup
	python3 tools/mutants.py --workers $(MUTANT_WORKERS)

fuzz: build
	tools/fuzz.sh $(BUILD) $(FUZZ_SECONDS)

# Rewrites the expected texts of the scenario tests (tests/game/scenarios/*.txt)
# from the game as it is now; review the change like code before committing it.
scenarios: build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive VESPRA_UPDATE_SCENARIOS=1 ctest -L scenario -j $(JOBS) --timeout 600

balance: build
	@cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive \
	  tests/game/autopilot/vespra_balance --seeds $(BALANCE_SEEDS) --jobs $(BALANCE_JOBS) 2>/dev/null

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && OMP_WAIT_POLICY=passive "$$b"; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
