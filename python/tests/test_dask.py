"""The module under Dask: a pandas column weighed partition by partition on a local cluster of
worker processes, as on the machines of a real cluster, gives what one call gives."""

import os

import numpy
import pandas
from dask import dataframe
from distributed import Client, LocalCluster

import zephrane


def test_dask_weighs_a_column_on_worker_processes():
    formulas = pandas.Series(["H2O", "(NH4)2SO4", "h2o", None, "C6H12O6", "Ca(OH"] * 500)
    frame = dataframe.from_pandas(pandas.DataFrame({"formula": formulas}), npartitions=6)
    # Loopback only; no dashboard.
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        frame["weight"] = frame["formula"].map_partitions(zephrane.weights, meta=("weight", "f8"))
        weighed = frame.compute()
        worker_processes = set(client.run(os.getpid).values())
    assert len(worker_processes) == 2 and os.getpid() not in worker_processes
    numpy.testing.assert_array_equal(weighed["weight"].to_numpy(),
                                     zephrane.weights(formulas).to_numpy())
    assert list(weighed.index) == list(formulas.index)
