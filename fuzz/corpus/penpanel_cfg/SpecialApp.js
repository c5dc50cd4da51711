["ApplicationFrameHost"]
