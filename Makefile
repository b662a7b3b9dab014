# make run   sets the machine up, builds the game and starts it
# make test  sets the machine up, builds everything and runs every test
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all setup build run test bench scenarios clean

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

# Rewrites the expected texts of the scenario tests (tests/game/scenarios/*.txt)
# from the game as it is now; review the change like code before committing it.
scenarios: build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive VESPRA_UPDATE_SCENARIOS=1 ctest -L scenario -j $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && OMP_WAIT_POLICY=passive "$$b"; done

clean:
	rm -rf $(BUILD)
