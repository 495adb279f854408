#!/usr/bin/env python3
"""Prints the class-task curve of a data folder: for each class point, the grade, the tasks that
point offers, and what the building and extension tasks asked for so far cost in CloudCredit
against what the colony has from its start and its finished tasks (the rest comes from daily
rewards, adverts and gifts). Ends with the checks a designer should keep true; exit status 1 when
one fails.

    python3 tools/class-task-curve/class-task-curve.py [DATA_DIR]
"""
import json
import os
import sys


def load(data, path):
    with open(os.path.join(data, path), encoding="utf-8") as f:
        return json.load(f)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
    tasks = load(data, "progression/tasks.json")
    grades = load(data, "progression/grades.json")["grades"]
    catalog = {}
    price = {}
    for file, key in (("catalog/buildings.json", "buildings"), ("catalog/extensions.json", "extensions"),
                      ("catalog/resources.json", "resources")):
        for record in load(data, file)[key]:
            catalog[record["kind"]] = record["needClassPoint"]
            if record.get("pricedIn") == "CloudCredit":
                price[record["kind"]] = record["price"]
    start = next(r["start"] for r in load(data, "catalog/resources.json")["resources"] if r["kind"] == "CloudCredit")
    # A product needs its recipe's building and site unlocked as well.
    chain = {}
    for recipe in load(data, "recipes.json")["recipes"]:
        chain[recipe["product"]] = [k for k in (recipe["building"], recipe["extension"]) if k != "None"]

    def grade(points):
        return next((g["name"] for g in grades if g["point"] > points), "")

    def target(task):
        for kind in ("building", "extension", "resource"):
            if kind in task:
                return kind, task[kind]
        return None, None

    # Offering order: group by group, buildings, extensions, then resources, in file order.
    offered = []
    for group in range(1, tasks["maxGroup"] + 1):
        for kind in ("building", "extension", "resource"):
            offered += [t for t in tasks["tasks"] if t["group"] == group and kind in t]

    problems = []
    ids = [t["id"] for t in tasks["tasks"]]
    if len(set(ids)) != len(ids):
        problems.append("task ids are not unique")
    for place, task in enumerate(offered, 1):
        if task["id"] != place:
            problems.append(f"task {task['id']} stands at place {place} of the offering order")
            break
    by_points = sorted(offered, key=lambda t: t["targetClassPoint"])
    for n, task in enumerate(by_points):
        if task["targetClassPoint"] > n:
            problems.append(f"at {n} class points no task is open (task {task['id']} needs {task['targetClassPoint']})")
            break
    for task in offered:
        kind, name = target(task)
        needs = [name] + (chain.get(name, []) if kind == "resource" else [])
        late = [k for k in needs if catalog.get(k, 0) > task["targetClassPoint"]]
        if late:
            problems.append(f"task {task['id']} ({name}) is offered at {task['targetClassPoint']} but "
                            f"{', '.join(late)} unlock later")

    # Building and extension tasks ask for a count; what the colony must have bought by then.
    spent = 0
    most = {}
    print(f"{'points':>6} {'grade':<7} {'credit':>7} {'asked':>6} {'short':>6}  tasks offered at this point")
    last = max(t["targetClassPoint"] for t in offered)
    for points in range(0, last + 1):
        here = [t for t in offered if t["targetClassPoint"] == points]
        for task in here:
            kind, name = target(task)
            if kind != "resource" and task["targetValue"] > most.get(name, 0):
                spent += price.get(name, 0) * (task["targetValue"] - most.get(name, 0))
                most[name] = task["targetValue"]
        have = start + points
        words = ", ".join(f"#{t['id']} {target(t)[1]} {t['targetValue']}" for t in here)
        print(f"{points:>6} {grade(points):<7} {have:>7} {spent:>6} {max(0, spent - have):>6}  {words}")
    print(f"\n{len(offered)} tasks offered in {tasks['maxGroup']} groups; all finished: {len(offered)} class points, "
          f"grade {grade(len(offered))}")
    for p in problems:
        print("problem:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
